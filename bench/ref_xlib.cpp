// Reference: the least a program does to put a window on screen. Opens the
// display, maps one window, waits for its MapNotify, and exits.
#include <X11/Xlib.h>

#include "bare_window.h"

int main()
{
    return showBareQuestion("ref_xlib", false) ? 0 : 1;
}
