// The program's window and drawing under freeglut, without its question: the
// part the GLUT references share.
#pragma once

#include <GL/glut.h>

#include <cstdlib>

#include "render/render.h"

inline void quitOnEscape(unsigned char key, int /*x*/, int /*y*/)
{
    if (key == 27) {
        std::exit(1);
    }
}

// The 350 x 350 window with the triangle; does not come back.
inline void showGlutPicture(const char* title)
{
    glutInitWindowSize(350, 350);
    glutInitWindowPosition(100, 100);
    glutCreateWindow(title);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glShadeModel(GL_SMOOTH);
    glutDisplayFunc(display);
    glutReshapeFunc(reshape);
    glutKeyboardFunc(quitOnEscape);
    glutMainLoop();
}
