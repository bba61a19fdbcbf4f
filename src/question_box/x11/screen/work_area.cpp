// The work area of the box's monitor: the part of it that panels and docks leave free.
#include "question_box/x11/box.h"
#include "question_box/x11/screen/published_work_area.h"
#include "question_box/x11/screen/screen.h"

#include <X11/Xatom.h>

#include <cstdint>
#include <vector>

namespace questionbox {

namespace {

// A CARDINAL property of the root window, empty where it is not set.
std::vector<std::uint32_t> rootCardinals(Display* display, Window root, const char* name)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::vector<std::uint32_t> values;
    if (XGetWindowProperty(display, root, XInternAtom(display, name, False), 0, 1024, False, XA_CARDINAL, &type,
                           &format, &count, &after, &data) == Success &&
        type == XA_CARDINAL && format == 32) {
        // Xlib hands 32-bit items over as longs, sign-extended: 0xFFFFFFFF
        // comes as -1. Their low 32 bits are the cardinal.
        const long* items = reinterpret_cast<const long*>(data);
        for (unsigned long i = 0; i < count; ++i) {
            values.push_back(static_cast<std::uint32_t>(static_cast<unsigned long>(items[i]) & 0xffffffffUL));
        }
    }
    if (data != nullptr) {
        XFree(data);
    }
    return values;
}

}  // namespace

// The window manager publishes one area per desktop, over all monitors
// together; its overlap with the monitor is the monitor's share of it.
BoxRect workArea(Display* display, int screen, const BoxRect& monitor)
{
    const Window root = RootWindow(display, screen);
    const std::vector<std::uint32_t> areas = rootCardinals(display, root, "_NET_WORKAREA");
    const std::vector<std::uint32_t> desktop = rootCardinals(display, root, "_NET_CURRENT_DESKTOP");
    return publishedWorkArea(areas.data(), areas.size(), desktop.data(), desktop.size(), monitor);
}

}  // namespace questionbox
