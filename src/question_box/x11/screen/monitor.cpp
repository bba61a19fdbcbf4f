// The question box's monitor: which one it goes on, and where on it.
//
// RandR's monitor list tells, else Xinerama's screens, else the whole X screen.
#include "question_box/x11/box.h"
#include "question_box/x11/libraries/libraries.h"
#include "question_box/x11/screen/screen.h"

#include <algorithm>
#include <vector>

namespace questionbox {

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

// Any client can make up monitors (xrandr --setmonitor), larger than the
// screen or beyond it. Each is cut to the screen, and one that leaves nothing
// of it is dropped; the primary one stays the primary one where it is kept.
void addOnScreen(Monitors& found, const BoxRect& screen, const BoxRect& area, Atom name, bool primary)
{
    const BoxRect onScreen = intersection(screen, area);
    if (onScreen.empty()) {
        return;
    }
    if (primary) {
        found.primary = static_cast<int>(found.list.size());
    }
    found.list.push_back({onScreen, name});
}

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
bool randrMonitors(Display* display, Window root, const BoxRect& screen, Monitors& found)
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
        const XRRMonitorInfo& m = monitors[i];
        addOnScreen(found, screen, {m.x, m.y, m.width, m.height}, m.name, m.primary != 0);
    }
    randr->XRRFreeMonitors(monitors);
    return !found.list.empty();
}

// Xinerama has no primary screen; its first one stands in for it. Without
// libXinerama, as without the extension, the whole X screen is the monitor.
bool xineramaMonitors(Display* display, const BoxRect& screen, Monitors& found)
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
        addOnScreen(found, screen, {screens[i].x_org, screens[i].y_org, screens[i].width, screens[i].height}, None,
                    false);
    }
    XFree(screens);
    return !found.list.empty();
}

Monitors monitorsOf(Display* display, int screen)
{
    Monitors found;
    const Window root = RootWindow(display, screen);
    const BoxRect whole{0, 0, DisplayWidth(display, screen), DisplayHeight(display, screen)};
    if (!randrMonitors(display, root, whole, found) && !xineramaMonitors(display, whole, found)) {
        found.list.push_back({whole, None});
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

// A box larger than the area is cut to it: the area lies on the screen, and
// so then does the box.
BoxRect placeOnMonitor(const BoxRect& monitor, int width, int height)
{
    const BoxRect& m = monitor;
    width = std::min(width, m.width);
    height = std::min(height, m.height);
    const int x = std::max(m.x, std::min(m.x + (m.width - width) / 2, m.x + m.width - width));
    const int y = std::max(m.y, std::min(m.y + (m.height - height) / 2, m.y + m.height - height));
    return {x, y, width, height};
}

}  // namespace questionbox
