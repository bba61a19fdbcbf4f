// The question box's monitor: which one it goes on, and where on it.
//
// RandR's monitor list tells, else Xinerama's screens, else the whole X screen.
#include "question_box/x11/box.h"

#include <algorithm>

#include <X11/extensions/Xinerama.h>
#include <X11/extensions/Xrandr.h>

namespace {

struct Pointer {
    bool known = false;
    int x = 0;
    int y = 0;
};

Pointer pointerOn(Display* display, Window root)
{
    Pointer pointerAt;
    Window rootReturn = None;
    Window child = None;
    int winX = 0;
    int winY = 0;
    unsigned mask = 0;
    pointerAt.known =
        XQueryPointer(display, root, &rootReturn, &child, &pointerAt.x, &pointerAt.y, &winX, &winY, &mask) == True;
    return pointerAt;
}

bool holds(const BoxRect& monitor, const Pointer& pointerAt)
{
    return pointerAt.known && monitor.contains(pointerAt.x, pointerAt.y);
}

// Monitors as RandR 1.5 lists them, which covers both several outputs and
// monitors that xrandr --setmonitor made up.
bool randrMonitor(Display* display, Window root, const Pointer& pointerAt, BoxRect& chosen)
{
    int eventBase = 0;
    int errorBase = 0;
    int major = 0;
    int minor = 0;
    if (XRRQueryExtension(display, &eventBase, &errorBase) == False || XRRQueryVersion(display, &major, &minor) == 0 ||
        major * 100 + minor < 105) {
        return false;
    }
    int count = 0;
    XRRMonitorInfo* monitors = XRRGetMonitors(display, root, True, &count);
    if (monitors == nullptr) {
        return false;
    }
    int pick = -1;
    for (int i = 0; i < count; ++i) {
        const BoxRect r{monitors[i].x, monitors[i].y, monitors[i].width, monitors[i].height};
        if (holds(r, pointerAt)) {
            pick = i;
            break;
        }
        if (monitors[i].primary != 0 || pick < 0) {
            pick = i;
        }
    }
    if (pick >= 0) {
        chosen = {monitors[pick].x, monitors[pick].y, monitors[pick].width, monitors[pick].height};
    }
    XRRFreeMonitors(monitors);
    return pick >= 0;
}

// Xinerama has no primary screen; its first one stands in for it.
bool xineramaMonitor(Display* display, const Pointer& pointerAt, BoxRect& chosen)
{
    int eventBase = 0;
    int errorBase = 0;
    if (XineramaQueryExtension(display, &eventBase, &errorBase) == False || XineramaIsActive(display) == False) {
        return false;
    }
    int count = 0;
    XineramaScreenInfo* screens = XineramaQueryScreens(display, &count);
    if (screens == nullptr) {
        return false;
    }
    int pick = count > 0 ? 0 : -1;
    for (int i = 0; i < count; ++i) {
        if (holds({screens[i].x_org, screens[i].y_org, screens[i].width, screens[i].height}, pointerAt)) {
            pick = i;
            break;
        }
    }
    if (pick >= 0) {
        chosen = {screens[pick].x_org, screens[pick].y_org, screens[pick].width, screens[pick].height};
    }
    XFree(screens);
    return pick >= 0;
}

}  // namespace

BoxRect dialogMonitor(Display* display, int screen)
{
    const Window root = RootWindow(display, screen);
    const Pointer pointerAt = pointerOn(display, root);
    BoxRect chosen{0, 0, DisplayWidth(display, screen), DisplayHeight(display, screen)};
    if (!randrMonitor(display, root, pointerAt, chosen)) {
        xineramaMonitor(display, pointerAt, chosen);
    }
    return chosen;
}

BoxRect placeOnMonitor(const BoxRect& monitor, int width, int height)
{
    const BoxRect& m = monitor;
    const int x = std::max(m.x, std::min(m.x + (m.width - width) / 2, m.x + m.width - width));
    const int y = std::max(m.y, std::min(m.y + (m.height - height) / 2, m.y + m.height - height));
    return {x, y, width, height};
}
