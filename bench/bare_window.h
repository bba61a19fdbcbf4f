// The bare window the start-up references put up: the size of the question
// box, mapped, and waited for until the server says it is; and its answer by
// key, for the references that go on to draw.
#pragma once

#include <X11/Xlib.h>

#include <cstdio>

inline Window mapBareWindow(Display* display)
{
    const Window window =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 406, 114, 0, 0, WhitePixel(display, 0));
    XSelectInput(display, window, StructureNotifyMask | KeyPressMask);
    XMapWindow(display, window);
    for (XEvent event; event.type != MapNotify;) {
        XNextEvent(display, &event);
    }
    return window;
}

// Takes the keyboard, as the question box does with no window manager, and
// waits for any key.
inline void waitForAnswer(Display* display, Window window)
{
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    for (XEvent event; event.type != KeyPress;) {
        XNextEvent(display, &event);
    }
}

// The bare window on a connection of its own, as the question box has it,
// answered where `answered`. False, with a message, where there is no display.
inline bool showBareQuestion(const char* program, bool answered)
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "%s: cannot open display\n", program);
        return false;
    }
    const Window window = mapBareWindow(display);
    if (answered) {
        waitForAnswer(display, window);
    }
    XCloseDisplay(display);
    return true;
}

// The whole question of the references that draw: the bare window and its
// answer.
inline bool answerBareQuestion(const char* program)
{
    return showBareQuestion(program, true);
}
