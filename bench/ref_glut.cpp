// Reference: freeglut with the program's window and drawing, and no question:
// what GLUT itself costs.
#include <GL/glut.h>

#include "glut_picture.h"

int main(int argc, char** argv)
{
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
    showGlutPicture("ref_glut");
    return 0;
}
