// Reference: what a program that must initialise GLUT before it asks pays at
// least: glutInit and the display mode, then a bare Xlib window as ref_xlib.
#include <GL/glut.h>
#include <X11/Xlib.h>

#include <cstdio>

int main(int argc, char** argv)
{
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "ref_glut_ask: cannot open display\n");
        return 1;
    }
    const Window window =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 406, 114, 0, 0, WhitePixel(display, 0));
    XSelectInput(display, window, StructureNotifyMask);
    XMapWindow(display, window);
    for (XEvent event; event.type != MapNotify;) {
        XNextEvent(display, &event);
    }
    XCloseDisplay(display);
    return 0;
}
