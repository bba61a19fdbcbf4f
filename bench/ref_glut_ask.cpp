// Reference: what a program that must initialise GLUT before it asks pays at
// least: glutInit and the display mode, then a bare Xlib window as ref_xlib.
#include <GL/glut.h>
#include <X11/Xlib.h>

#include <cstdio>

#include "bare_window.h"

int main(int argc, char** argv)
{
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "ref_glut_ask: cannot open display\n");
        return 1;
    }
    mapBareWindow(display);
    XCloseDisplay(display);
    return 0;
}
