// Reference: the least a program does to put a window on screen. Opens the
// display, maps one window, waits for its MapNotify, and exits.
#include <X11/Xlib.h>

#include <cstdio>

int main()
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "ref_xlib: cannot open display\n");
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
