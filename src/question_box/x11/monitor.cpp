// The question box's monitor: which one it goes on, and where on it.
//
// RandR's monitor list tells, else Xinerama's screens, else the whole X screen.
#include "question_box/x11/box.h"
#include "question_box/x11/box_libraries.h"

#include <algorithm>
#include <vector>

namespace {

struct Point {
    bool known = false;
    int x = 0;
    int y = 0;
};

struct Monitors {
    std::vector<BoxMonitor> list;
    int primary = 0;  // its index, where the list has any
};

Point pointerOn(Display* display, Window root)
{
    Point pointerAt;
    Window rootReturn = None;
    Window child = None;
    int winX = 0;
    int winY = 0;
    unsigned mask = 0;
    pointerAt.known =
        XQueryPointer(display, root, &rootReturn, &child, &pointerAt.x, &pointerAt.y, &winX, &winY, &mask) == True;
    return pointerAt;
}

// Monitors as RandR 1.5 lists them, which covers both several outputs and
// monitors that xrandr --setmonitor made up.
bool randrMonitors(Display* display, Window root, Monitors& found)
{
    int eventBase = 0;
    int errorBase = 0;
    int major = 0;
    int minor = 0;
    const XrandrCalls* randr = xrandr();
    if (randr == nullptr || randr->XRRQueryExtension(display, &eventBase, &errorBase) == False ||
        randr->XRRQueryVersion(display, &major, &minor) == 0 || major * 100 + minor < 105) {
        return false;
    }
    int count = 0;
    XRRMonitorInfo* monitors = randr->XRRGetMonitors(display, root, True, &count);
    if (monitors == nullptr) {
        return false;
    }
    for (int i = 0; i < count; ++i) {
        if (monitors[i].primary != 0) {
            found.primary = i;
        }
        found.list.push_back({{monitors[i].x, monitors[i].y, monitors[i].width, monitors[i].height}, monitors[i].name});
    }
    randr->XRRFreeMonitors(monitors);
    return !found.list.empty();
}

// Xinerama has no primary screen; its first one stands in for it. Without
// libXinerama, as without the extension, the whole X screen is the monitor.
bool xineramaMonitors(Display* display, Monitors& found)
{
    int eventBase = 0;
    int errorBase = 0;
    const XineramaCalls* library = xinerama();
    if (library == nullptr || library->XineramaQueryExtension(display, &eventBase, &errorBase) == False ||
        library->XineramaIsActive(display) == False) {
        return false;
    }
    int count = 0;
    XineramaScreenInfo* screens = library->XineramaQueryScreens(display, &count);
    if (screens == nullptr) {
        return false;
    }
    for (int i = 0; i < count; ++i) {
        found.list.push_back({{screens[i].x_org, screens[i].y_org, screens[i].width, screens[i].height}, None});
    }
    XFree(screens);
    return !found.list.empty();
}

Monitors monitorsOf(Display* display, int screen)
{
    Monitors found;
    const Window root = RootWindow(display, screen);
    if (!randrMonitors(display, root, found) && !xineramaMonitors(display, found)) {
        found.list.push_back({{0, 0, DisplayWidth(display, screen), DisplayHeight(display, screen)}, None});
    }
    return found;
}

// The monitor holding the point, else the primary one.
BoxMonitor monitorHolding(const Monitors& monitors, const Point& point)
{
    const auto holding = std::find_if(monitors.list.begin(), monitors.list.end(), [&point](const BoxMonitor& m) {
        return point.known && m.area.contains(point.x, point.y);
    });
    return holding != monitors.list.end() ? *holding : monitors.list[static_cast<size_t>(monitors.primary)];
}

}  // namespace

BoxMonitor dialogMonitor(Display* display, int screen)
{
    return monitorHolding(monitorsOf(display, screen), pointerOn(display, RootWindow(display, screen)));
}

// RandR names its monitors after their outputs, and a name stays with its
// monitor when it is resized or moved. Monitors without a name are told by
// their place and size alone.
BoxMonitor monitorAfterChange(Display* display, int screen, const BoxMonitor& before, int x, int y)
{
    const Monitors monitors = monitorsOf(display, screen);
    const auto same = std::find_if(monitors.list.begin(), monitors.list.end(), [&before](const BoxMonitor& m) {
        return before.name != None ? m.name == before.name : m.area == before.area;
    });
    return same != monitors.list.end() ? *same : monitorHolding(monitors, {true, x, y});
}

BoxRect placeOnMonitor(const BoxRect& monitor, int width, int height)
{
    const BoxRect& m = monitor;
    const int x = std::max(m.x, std::min(m.x + (m.width - width) / 2, m.x + m.width - width));
    const int y = std::max(m.y, std::min(m.y + (m.height - height) / 2, m.y + m.height - height));
    return {x, y, width, height};
}
