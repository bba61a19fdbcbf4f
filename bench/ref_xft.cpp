// Reference: ref_xlib with one Xft font opened before the window is mapped,
// as the question box does: shows what fontconfig's start-up costs.
#include <X11/Xft/Xft.h>
#include <X11/Xlib.h>

#include <cstdio>

#include "bare_window.h"

int main()
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "ref_xft: cannot open display\n");
        return 1;
    }
    XftFont* font = XftFontOpenName(display, DefaultScreen(display), "sans-10");
    if (font == nullptr) {
        std::fprintf(stderr, "ref_xft: no font\n");
        return 1;
    }
    mapBareWindow(display);
    XftFontClose(display, font);
    XCloseDisplay(display);
    return 0;
}
