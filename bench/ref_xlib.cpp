// Reference: the least a program does to put a window on screen. Opens the
// display, maps one window, waits for its MapNotify, and exits.
#include <X11/Xlib.h>

#include <cstdio>

#include "bare_window.h"

int main()
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "ref_xlib: cannot open display\n");
        return 1;
    }
    mapBareWindow(display);
    XCloseDisplay(display);
    return 0;
}
