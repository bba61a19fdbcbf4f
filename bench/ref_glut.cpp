// Reference: freeglut with the program's window and drawing, and no question:
// what GLUT itself costs.
#include <GL/glut.h>

#include <cstdlib>

#include "render/render.h"

namespace {

void keyboard(unsigned char key, int /*x*/, int /*y*/)
{
    if (key == 27) {
        std::exit(1);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowSize(350, 350);
    glutInitWindowPosition(100, 100);
    glutCreateWindow("ref_glut");
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glShadeModel(GL_SMOOTH);
    glutDisplayFunc(display);
    glutReshapeFunc(reshape);
    glutKeyboardFunc(keyboard);
    glutMainLoop();
    return 0;
}
