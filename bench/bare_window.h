// The bare window the start-up references put up: the size of the question
// box, mapped, and waited for until the server says it is.
#pragma once

#include <X11/Xlib.h>

inline void mapBareWindow(Display* display)
{
    const Window window =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 406, 114, 0, 0, WhitePixel(display, 0));
    XSelectInput(display, window, StructureNotifyMask);
    XMapWindow(display, window);
    for (XEvent event; event.type != MapNotify;) {
        XNextEvent(display, &event);
    }
}
