// The question box beside a desktop's panel: centred in the work area that
// the window manager leaves free of it, not over the whole screen.

#include "case_name.h"
#include "session.h"
#include "under_test.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

using namespace std::chrono_literals;

namespace {

// The room a panel takes from each edge of the screen, as
// _NET_WM_STRUT_PARTIAL gives it.
struct Strut {
    long left = 0, right = 0, top = 0, bottom = 0;
};

// A dock of the test's own at its place, taking the strut's room from the
// edges of the screen, as a desktop's panel does; on that desktop only
// where one is given.
Window mapDock(Display* d, const Rect& place, const Strut& strut, long desktop = -1)
{
    const Window dock =
        XCreateSimpleWindow(d, DefaultRootWindow(d), place.x, place.y, static_cast<unsigned>(place.width),
                            static_cast<unsigned>(place.height), 0, 0, BlackPixel(d, DefaultScreen(d)));
    // Panels say where they go, or a window manager places them as it likes.
    XSizeHints hints{};
    hints.flags = USPosition | USSize;
    hints.x = place.x;
    hints.y = place.y;
    hints.width = place.width;
    hints.height = place.height;
    XSetWMNormalHints(d, dock, &hints);
    const Atom dockType = XInternAtom(d, "_NET_WM_WINDOW_TYPE_DOCK", False);
    XChangeProperty(d, dock, XInternAtom(d, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&dockType), 1);
    // Each edge's room, then the stretch of that edge the dock covers: left
    // and right from the top down, top and bottom from the left across.
    const long top = place.y;
    const long bottom = place.y + place.height - 1;
    const long left = place.x;
    const long right = place.x + place.width - 1;
    const long partial[12] = {strut.left, strut.right, strut.top, strut.bottom, top,  bottom,
                              top,        bottom,      left,      right,        left, right};
    XChangeProperty(d, dock, XInternAtom(d, "_NET_WM_STRUT_PARTIAL", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(partial), 12);
    XChangeProperty(d, dock, XInternAtom(d, "_NET_WM_STRUT", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(partial), 4);
    if (desktop >= 0) {
        XChangeProperty(d, dock, XInternAtom(d, "_NET_WM_DESKTOP", False), XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&desktop), 1);
    }
    XMapWindow(d, dock);
    XSync(d, False);
    return dock;
}

// A desktop's work area as the window manager publishes it: four items each.
Rect publishedWorkArea(Display* d, int desktop)
{
    const std::vector<unsigned long> area = property32(d, DefaultRootWindow(d), "_NET_WORKAREA", XA_CARDINAL);
    const auto first = static_cast<size_t>(4 * desktop);
    if (area.size() < first + 4) {
        return {};
    }
    return {static_cast<int>(area[first]), static_cast<int>(area[first + 1]), static_cast<int>(area[first + 2]),
            static_cast<int>(area[first + 3])};
}

// A CARDINAL of the root's, -1 where it is not set.
long rootCardinal(Display* d, const char* property)
{
    const std::vector<unsigned long> value = property32(d, DefaultRootWindow(d), property, XA_CARDINAL);
    return value.empty() ? -1 : static_cast<long>(value[0]);
}

// As a pager asks the window manager for a change of desktops.
void askForDesktops(Display* d, const char* message, long value)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = DefaultRootWindow(d);
    event.xclient.message_type = XInternAtom(d, message, False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = value;
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(d);
}

bool same(const Rect& a, const Rect& b)
{
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

enum class Manager { openbox, xfwm4 };

struct PanelCase {
    const char* name;
    XServer::Kind kind;
    Manager manager;
    Rect dock;
    Strut strut;
    Rect published;  // the work area the window manager publishes for it
    int pointerX;    // the box comes up on the monitor holding the pointer
    Rect workArea;   // that monitor's share of the published one
    // Where the dock is only on one desktop, other than the first, the one
    // shown when the box comes; published is that desktop's.
    int desktop = -1;
};

class Panels : public Session, public testing::WithParamInterface<PanelCase> {
protected:
    void SetUp() override
    {
        startServer(GetParam().kind);
        startWindowManager(GetParam().manager == Manager::openbox ? WindowManager::openbox : WindowManager::xfwm4);
    }
};

// The frame is what a user sees centred. It is checked across the panel's
// side: openbox puts a centred frame lower than the middle by about its
// title bar, so a left or right panel tells there.
TEST_P(Panels, CentreTheBoxInTheWorkAreaBesideThem)
{
    const PanelCase& c = GetParam();
    // A user's own configuration of the window manager may give fewer.
    if (c.desktop > 0 && rootCardinal(d, "_NET_NUMBER_OF_DESKTOPS") <= c.desktop) {
        askForDesktops(d, "_NET_NUMBER_OF_DESKTOPS", c.desktop + 1);
        ASSERT_TRUE(waitFor(d, 10s, [&] { return rootCardinal(d, "_NET_NUMBER_OF_DESKTOPS") > c.desktop; }))
            << "not enough desktops";
    }
    mapDock(d, c.dock, c.strut, c.desktop);
    const int shown = std::max(c.desktop, 0);
    Rect published;
    ASSERT_TRUE(waitFor(d, 20s, [&] { return same(published = publishedWorkArea(d, shown), c.published); }))
        << "the window manager publishes the work area " << describe(published);
    if (c.desktop > 0) {
        ASSERT_FALSE(same(publishedWorkArea(d, 0), c.published)) << "the first desktop has the same work area";
        askForDesktops(d, "_NET_CURRENT_DESKTOP", c.desktop);
        ASSERT_TRUE(waitFor(d, 10s, [&] { return rootCardinal(d, "_NET_CURRENT_DESKTOP") == c.desktop; }))
            << "no switch of desktop";
    }

    movePointer(d, c.pointerX, 300);
    startAndWaitForQuestion({ASK_QUESTION_EXECUTABLE});
    const bool across = c.strut.left > 0 || c.strut.right > 0;
    const Rect& area = c.workArea;
    Rect frame;
    const auto centred = [&] {
        const Window top = topLevelOf(d, box.window);
        if (top == box.window || top == None) {
            return false;
        }
        frame = geometryOnRoot(d, top);
        const int off = across ? frame.x + frame.width / 2 - (area.x + area.width / 2)
                               : frame.y + frame.height / 2 - (area.y + area.height / 2);
        return inside(frame, area) && std::abs(off) <= 3;
    };
    EXPECT_TRUE(waitFor(d, 10s, centred)) << "frame " << describe(frame) << " in the work area " << describe(area);
    typeKey(d, "Escape");
    expectAnswer("no");
}

INSTANTIATE_TEST_SUITE_P(Desktops, Panels,
                         testing::Values(PanelCase{"TopPanelUnderXfwm4",
                                                   XServer::Kind::xvfb,
                                                   Manager::xfwm4,
                                                   {0, 0, 1024, 120},
                                                   {0, 0, 120, 0},
                                                   {0, 120, 1024, 648},
                                                   500,
                                                   {0, 120, 1024, 648}},
                                         PanelCase{"BottomPanelUnderXfwm4",
                                                   XServer::Kind::xvfb,
                                                   Manager::xfwm4,
                                                   {0, 648, 1024, 120},
                                                   {0, 0, 0, 120},
                                                   {0, 0, 1024, 648},
                                                   500,
                                                   {0, 0, 1024, 648}},
                                         PanelCase{"LeftPanelUnderOpenbox",
                                                   XServer::Kind::xvfb,
                                                   Manager::openbox,
                                                   {0, 0, 240, 768},
                                                   {240, 0, 0, 0},
                                                   {240, 0, 784, 768},
                                                   500,
                                                   {240, 0, 784, 768}},
                                         PanelCase{"RightPanelUnderOpenbox",
                                                   XServer::Kind::xvfb,
                                                   Manager::openbox,
                                                   {784, 0, 240, 768},
                                                   {0, 240, 0, 0},
                                                   {0, 0, 784, 768},
                                                   500,
                                                   {0, 0, 784, 768}},
                                         // One area for both monitors together; the box takes the right one's share.
                                         PanelCase{"RightPanelOfTwoMonitorsUnderOpenbox",
                                                   XServer::Kind::xorgTwoMonitors,
                                                   Manager::openbox,
                                                   {2360, 0, 200, 1024},
                                                   {0, 200, 0, 0},
                                                   {0, 0, 2360, 1024},
                                                   2000,
                                                   {1280, 0, 1080, 1024}},
                                         // The first desktop has no panel; the second, shown, has one.
                                         PanelCase{"LeftPanelOnTheSecondDesktopUnderOpenbox",
                                                   XServer::Kind::xvfb,
                                                   Manager::openbox,
                                                   {0, 0, 240, 768},
                                                   {240, 0, 0, 0},
                                                   {240, 0, 784, 768},
                                                   500,
                                                   {240, 0, 784, 768},
                                                   1}),
                         CaseName());

}  // namespace
