// Reference: what a program that must initialise GLUT before it asks pays at
// least: glutInit and the display mode, then a bare Xlib window as ref_xlib.
#include <GL/glut.h>
#include <X11/Xlib.h>

#include "bare_window.h"

int main(int argc, char** argv)
{
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
    return showBareQuestion("ref_glut_ask", false) ? 0 : 1;
}
