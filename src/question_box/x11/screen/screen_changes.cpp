// The question box following its screens: RandR's notifications, and the box moved onto a monitor that is there.
#include "question_box/x11/box.h"
#include "question_box/x11/libraries/libraries.h"
#include "question_box/x11/screen/screen.h"
#include "question_box/x11/window/window.h"

namespace questionbox {

namespace {

// A notification that another client sent (XSendEvent) tells nothing of the
// screens, and would give Xlib a made-up screen size.
bool isRandrEvent(const Box& box, const XEvent& event)
{
    const int base = box.desktop.randrEventBase;
    return base >= 0 && event.xany.send_event == False &&
           (event.type == base + RRScreenChangeNotify || event.type == base + RRNotify);
}

Bool queuedRandrEvent(Display* /*display*/, XEvent* event, XPointer box)
{
    return isRandrEvent(*reinterpret_cast<const Box*>(box), *event) ? True : False;
}

// Where the box is now, in root coordinates: a window manager or the user
// may have moved it since it was placed.
BoxRect whereNow(const Box& box)
{
    Window child = None;
    int x = 0;
    int y = 0;
    XTranslateCoordinates(box.display, box.window, RootWindow(box.display, box.screen), 0, 0, &x, &y, &child);
    return {x, y, box.windowWidth, box.windowHeight};
}

}  // namespace

// CRTC and output notifications came with RandR 1.2. Without libXrandr the
// box stays where it was placed, as on a server without the extension.
void watchScreens(Box& box)
{
    int eventBase = 0;
    int errorBase = 0;
    int major = 0;
    int minor = 0;
    const XrandrCalls* randr = xrandr();
    if (randr == nullptr || randr->XRRQueryExtension(box.display, &eventBase, &errorBase) == False ||
        randr->XRRQueryVersion(box.display, &major, &minor) == 0 || major * 100 + minor < 102) {
        return;
    }
    box.desktop.randrEventBase = eventBase;
    randr->XRRSelectInput(box.display, RootWindow(box.display, box.screen),
                          RRScreenChangeNotifyMask | RRCrtcChangeNotifyMask | RROutputChangeNotifyMask);
}

// One change comes as a burst of notifications, one for each output and
// CRTC and one for the screen's size; the box takes those already queued
// with the first and looks once. Tools such as xrandr hold the server while
// they change it, so a look shows no half-made change, and a monitor only
// being resized is the same monitor, by its name, after it. The box stays
// where it is while the monitor it was placed on is there as it was, so
// that a change of another monitor leaves it alone. Where its monitor was
// moved or resized it goes centred onto it again; where that has gone,
// onto the monitor under its middle, or the primary one. The event loop
// lays it out and moves it there.
Change followScreens(Box& box, XEvent& event)
{
    if (!isRandrEvent(box, event)) {
        return Change::none;
    }
    // Only a box that loaded libXrandr selected its notifications.
    const XrandrCalls& randr = *xrandr();
    randr.XRRUpdateConfiguration(&event);
    XEvent queued;
    while (XCheckIfEvent(box.display, &queued, queuedRandrEvent, reinterpret_cast<XPointer>(&box)) == True) {
        randr.XRRUpdateConfiguration(&queued);
    }
    const BoxRect now = whereNow(box);
    const BoxMonitor monitor =
        monitorAfterChange(box.display, box.screen, box.monitor, now.x + now.width / 2, now.y + now.height / 2);
    if (monitor == box.monitor) {
        return Change::none;
    }
    box.monitor = monitor;
    return Change::refit;
}

}  // namespace questionbox
