// The work area of the box's monitor: the part of it that panels and docks leave free.
#include "question_box/x11/box.h"

#include <X11/Xatom.h>

#include <algorithm>
#include <vector>

namespace {

// A CARDINAL property of the root window, empty where it is not set.
std::vector<long> rootCardinals(Display* display, Window root, const char* name)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::vector<long> values;
    if (XGetWindowProperty(display, root, XInternAtom(display, name, False), 0, 1024, False, XA_CARDINAL, &type,
                           &format, &count, &after, &data) == Success &&
        type == XA_CARDINAL && format == 32) {
        // Xlib hands 32-bit items over as longs.
        const long* items = reinterpret_cast<const long*>(data);
        values.assign(items, items + count);
    }
    if (data != nullptr) {
        XFree(data);
    }
    return values;
}

BoxRect intersection(const BoxRect& a, const BoxRect& b)
{
    const int left = std::max(a.x, b.x);
    const int top = std::max(a.y, b.y);
    const int right = std::min(a.x + a.width, b.x + b.width);
    const int bottom = std::min(a.y + a.height, b.y + b.height);
    return {left, top, right - left, bottom - top};
}

}  // namespace

// The window manager publishes one area per desktop, over all monitors
// together; its overlap with the monitor is the monitor's share of it.
BoxRect workArea(Display* display, int screen, const BoxRect& monitor)
{
    const Window root = RootWindow(display, screen);
    const std::vector<long> areas = rootCardinals(display, root, "_NET_WORKAREA");
    const std::vector<long> desktop = rootCardinals(display, root, "_NET_CURRENT_DESKTOP");
    size_t first = desktop.empty() ? 0 : 4 * static_cast<size_t>(desktop[0]);
    if (first + 4 > areas.size()) {
        first = 0;
    }
    if (areas.size() < 4) {
        return monitor;
    }
    const BoxRect published{static_cast<int>(areas[first]), static_cast<int>(areas[first + 1]),
                            static_cast<int>(areas[first + 2]), static_cast<int>(areas[first + 3])};
    const BoxRect free = intersection(monitor, published);
    return free.width > 0 && free.height > 0 ? free : monitor;
}
