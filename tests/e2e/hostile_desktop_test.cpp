// The question box against a hostile client on its display: properties on
// the root, resources, XSETTINGS and RandR monitors of any value, floods and
// storms of events, input sent with XSendEvent, a locale whose yes and no
// are made up. Whatever it does, the box comes up on the screen and readable,
// answers a real key at once, and ignores what is only sent.

#include "case_name.h"
#include "session.h"
#include "under_test.h"

#include <X11/Xatom.h>
#include <X11/Xproto.h>
#include <X11/extensions/Xrandr.h>
#include <X11/extensions/record.h>
#include <signal.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

using namespace std::chrono_literals;

namespace {

// 32-bit items as Xlib takes them for a property: in longs.
void setRootCardinals(Display* d, const char* name, const std::vector<unsigned long>& items)
{
    std::vector<long> values(items.begin(), items.end());
    XChangeProperty(d, DefaultRootWindow(d), XInternAtom(d, name, False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(values.data()), static_cast<int>(values.size()));
    XSync(d, False);
}

// A monitor made up with RandR 1.5, as xrandr --setmonitor makes one, and
// the primary one, so that it is listed first.
void addPrimaryMonitor(Display* d, const Rect& area)
{
    XRRMonitorInfo* monitor = XRRAllocateMonitor(d, 0);
    monitor->name = XInternAtom(d, "HOSTILE", False);
    monitor->primary = True;
    monitor->x = area.x;
    monitor->y = area.y;
    monitor->width = area.width;
    monitor->height = area.height;
    monitor->mwidth = area.width / 4;
    monitor->mheight = area.height / 4;
    XRRSetMonitor(d, DefaultRootWindow(d), monitor);
    XRRFreeMonitors(monitor);
    XSync(d, False);
}

// An XSETTINGS manager of the test's own, which publishes integer settings
// of any value, as no well-behaved daemon would.
class HostileSettings {
public:
    explicit HostileSettings(Display* d) : d_(d)
    {
        window_ = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
        property_ = XInternAtom(d, "_XSETTINGS_SETTINGS", False);
    }
    ~HostileSettings() { XDestroyWindow(d_, window_); }
    HostileSettings(const HostileSettings&) = delete;
    HostileSettings& operator=(const HostileSettings&) = delete;

    // Publishes the settings and takes the screen's selection, announcing it.
    void own(const std::vector<std::pair<std::string, std::int32_t>>& settings)
    {
        publish(settings);
        const Atom selection = XInternAtom(d_, "_XSETTINGS_S0", False);
        XSetSelectionOwner(d_, selection, window_, CurrentTime);
        XClientMessageEvent message{};
        message.type = ClientMessage;
        message.window = DefaultRootWindow(d_);
        message.message_type = XInternAtom(d_, "MANAGER", False);
        message.format = 32;
        message.data.l[0] = CurrentTime;
        message.data.l[1] = static_cast<long>(selection);
        message.data.l[2] = static_cast<long>(window_);
        XSendEvent(d_, DefaultRootWindow(d_), False, StructureNotifyMask, reinterpret_cast<XEvent*>(&message));
        XSync(d_, False);
    }

    // The settings in their wire form, little-endian, replaced; not flushed.
    void publish(const std::vector<std::pair<std::string, std::int32_t>>& settings)
    {
        std::string bytes;
        const auto card32 = [&bytes](std::uint32_t value) {
            for (int shift = 0; shift < 32; shift += 8) {
                bytes.push_back(static_cast<char>((value >> shift) & 0xff));
            }
        };
        bytes.append({0, 0, 0, 0});  // LSBFirst, then padding
        card32(++serial_);
        card32(static_cast<std::uint32_t>(settings.size()));
        for (const auto& [name, value] : settings) {
            bytes.append({0, 0});  // an integer, padding
            bytes.push_back(static_cast<char>(name.size() & 0xff));
            bytes.push_back(static_cast<char>(name.size() >> 8));
            bytes += name;
            bytes.append((4 - name.size() % 4) % 4, '\0');
            card32(serial_);
            card32(static_cast<std::uint32_t>(value));
        }
        XChangeProperty(d_, window_, property_, property_, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    }

private:
    Display* d_;
    Window window_ = None;
    Atom property_ = None;
    std::uint32_t serial_ = 0;
};

// Counts the requests of one kind that the client owning a window makes, as
// the RECORD extension sees them: the box clears its window (ClearArea) each
// time it draws itself, and reads a property (GetProperty) each time it
// reads the scale.
class RequestCounter {
public:
    RequestCounter(const std::string& displayName, Window ofClient, int opcode)
        : control_(XOpenDisplay(displayName.c_str())), data_(XOpenDisplay(displayName.c_str()))
    {
        XRecordClientSpec client = ofClient;
        XRecordRange* range = XRecordAllocRange();
        range->core_requests.first = static_cast<unsigned char>(opcode);
        range->core_requests.last = static_cast<unsigned char>(opcode);
        context_ = XRecordCreateContext(control_, 0, &client, 1, &range, 1);
        XFree(range);
        XSync(control_, False);
        XRecordEnableContextAsync(data_, context_, &RequestCounter::take, reinterpret_cast<XPointer>(this));
        XFlush(data_);
    }
    ~RequestCounter()
    {
        XRecordDisableContext(control_, context_);
        XSync(control_, False);
        XRecordProcessReplies(data_);
        XRecordFreeContext(control_, context_);
        XCloseDisplay(data_);
        XCloseDisplay(control_);
    }
    RequestCounter(const RequestCounter&) = delete;
    RequestCounter& operator=(const RequestCounter&) = delete;

    // Those the server has handled by the time this connection hears of them.
    int count()
    {
        XSync(control_, False);
        XRecordProcessReplies(data_);
        return count_;
    }

private:
    static void take(XPointer self, XRecordInterceptData* data)
    {
        if (data->category == XRecordFromClient) {
            ++reinterpret_cast<RequestCounter*>(self)->count_;
        }
        XRecordFreeData(data);
    }

    Display* control_;
    Display* data_;
    XRecordContext context_ = 0;
    int count_ = 0;
};

// XSETTINGS hold Xft/DPI in 1024ths of a dot per inch.
constexpr std::int32_t dpi96 = 96 * 1024;
constexpr std::int32_t dpi192 = 192 * 1024;

// The events that would answer the box or end it, sent as any client can
// send them: y, Return and space, a click on Yes, a WM_DELETE_WINDOW in a
// message of another type, the window's end. None of them is real.
void sendMadeUpInput(Display* d, const QuestionButtons& box)
{
    const Window w = box.window;
    const Rect where = geometryOnRoot(d, w);
    for (const char* key : {"y", "Return", "space"}) {
        XKeyEvent press{};
        press.type = KeyPress;
        press.window = w;
        press.root = DefaultRootWindow(d);
        press.same_screen = True;
        press.keycode = XKeysymToKeycode(d, XStringToKeysym(key));
        XSendEvent(d, w, False, KeyPressMask, reinterpret_cast<XEvent*>(&press));
    }
    XButtonEvent click{};
    click.window = w;
    click.root = DefaultRootWindow(d);
    click.same_screen = True;
    click.button = Button1;
    click.x = box.yes.x + box.yes.width / 2 - where.x;
    click.y = box.yes.y + box.yes.height / 2 - where.y;
    click.x_root = box.yes.x + box.yes.width / 2;
    click.y_root = box.yes.y + box.yes.height / 2;
    click.type = ButtonPress;
    XSendEvent(d, w, False, ButtonPressMask, reinterpret_cast<XEvent*>(&click));
    click.type = ButtonRelease;
    click.state = Button1Mask;
    XSendEvent(d, w, False, ButtonReleaseMask, reinterpret_cast<XEvent*>(&click));
    XClientMessageEvent message{};
    message.type = ClientMessage;
    message.window = w;
    message.message_type = XInternAtom(d, "VANTRELLE_NOT_WM_PROTOCOLS", False);
    message.format = 32;
    message.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    XSendEvent(d, w, False, NoEventMask, reinterpret_cast<XEvent*>(&message));
    XDestroyWindowEvent end{};
    end.type = DestroyNotify;
    end.event = w;
    end.window = w;
    XSendEvent(d, w, False, StructureNotifyMask, reinterpret_cast<XEvent*>(&end));
    XSync(d, False);
}

class HostileDesktop;

struct HostileCase {
    const char* name;
    std::function<void(HostileDesktop&)> before;   // what the hostile client does before the box comes up
    std::function<void(HostileDesktop&)> whileUp;  // and once it is up; may be empty
    // Where the box must be as large as with nothing hostile: a dpi that is
    // not sane counts as unset.
    bool plainSize = false;
    // While the hostile client is at work and until the box has taken the
    // real Tab, the box makes at most so many requests of the kind; an
    // opcode of 0 leaves them unchecked.
    int opcode = 0;
    int mostRequests = 0;
    bool hostileLocale = false;       // the box in a locale whose yes pattern matches anything, and whose yes is long
    const char* finalKey = "Return";  // the real key that answers No, once Tab has moved the focus onto it
};

class HostileDesktop : public Session, public testing::WithParamInterface<HostileCase> {
public:
    Display* display() const { return d; }
    const QuestionButtons& question() const { return box; }
    Program& underTest() const { return *program; }
    HostileSettings& settings()
    {
        if (!settings_) {
            settings_ = std::make_unique<HostileSettings>(d);
        }
        return *settings_;
    }

protected:
    void SetUp() override { startServer(); }

    std::vector<std::string> environment() const
    {
        std::vector<std::string> environment = environmentFor(*server);
        if (GetParam().hostileLocale) {
            environment.push_back(std::string("LOCPATH=") + TEST_LOCALES_DIR);
            environment.push_back("LANG=xx_HOSTILE.UTF-8");
        }
        return environment;
    }

    // The size of the box with nothing hostile on the display.
    Rect plainBox()
    {
        start({ASK_QUESTION_EXECUTABLE}, environment());
        waitForQuestion();
        const Rect plain = geometryOnRoot(d, box.window);
        answer("n");
        expectAnswer("no");
        return plain;
    }

    std::unique_ptr<HostileSettings> settings_;
};

// Readable: as large as a line of text and two buttons take, and wholly on
// the screen, its buttons drawn.
TEST_P(HostileDesktop, LeavesTheBoxReadableOnScreenAndAnsweringOnlyRealKeys)
{
    const HostileCase& c = GetParam();
    Rect plain{};
    if (c.plainSize) {
        ASSERT_NO_FATAL_FAILURE(plain = plainBox());
    }
    c.before(*this);
    start({ASK_QUESTION_EXECUTABLE}, environment());
    ASSERT_NO_FATAL_FAILURE(waitForQuestion());
    std::unique_ptr<RequestCounter> requests;
    if (c.opcode != 0) {
        requests = std::make_unique<RequestCounter>(server->name(), box.window, c.opcode);
    }
    if (c.whileUp) {
        c.whileUp(*this);
    }

    const Rect screen{0, 0, DisplayWidth(d, DefaultScreen(d)), DisplayHeight(d, DefaultScreen(d))};
    Rect where;
    const bool readable = waitFor(d, 10s, [&] {
        where = geometryOnRoot(d, box.window);
        return inside(where, screen) && where.width >= 150 && where.height >= 60 &&
               findQuestionButtons(d, box.window, box);
    });
    EXPECT_TRUE(readable) << "the box is " << describe(where) << " on a screen of " << describe(screen)
                          << "; stderr: " << program->err();
    if (c.plainSize) {
        EXPECT_LT(std::abs(where.width - plain.width), plain.width / 5)
            << "the box is " << describe(where) << ", where with nothing hostile " << describe(plain);
    }

    sendMadeUpInput(d, box);
    movePointer(d, 2, 2);
    typeKey(d, "Tab");
    EXPECT_TRUE(waitFor(d, 10s, [&] { return findQuestionButtons(d, box.window, box) && box.ringOnNo; }))
        << "a real Tab did not move the focus onto No; stderr: " << program->err();
    if (requests) {
        EXPECT_LE(requests->count(), c.mostRequests) << "requests of opcode " << c.opcode;
    }
    typeKey(d, c.finalKey);
    expectAnswer("no");
    expectQuietStderr(program->err());
}

void nothing(HostileDesktop& /*unused*/) {}

constexpr unsigned long allOnes = 0xffffffffUL;
constexpr unsigned long largestInt = 0x7fffffffUL;

std::function<void(HostileDesktop&)> withResources(const std::string& resources)
{
    return [resources](HostileDesktop& t) { setResources(t.display(), resources); };
}

std::function<void(HostileDesktop&)> withSettings(const std::vector<std::pair<std::string, std::int32_t>>& values)
{
    return [values](HostileDesktop& t) { t.settings().own(values); };
}

// _NET_WORKAREA's items, and _NET_CURRENT_DESKTOP.
std::function<void(HostileDesktop&)> withWorkAreas(const std::vector<unsigned long>& areas, unsigned long desktop)
{
    return [areas, desktop](HostileDesktop& t) {
        setRootCardinals(t.display(), "_NET_WORKAREA", areas);
        setRootCardinals(t.display(), "_NET_CURRENT_DESKTOP", {desktop});
    };
}

std::function<void(HostileDesktop&)> withMonitor(const Rect& area)
{
    return [area](HostileDesktop& t) { addPrimaryMonitor(t.display(), area); };
}

// While the box is held still, as a busy one is, each time a window over
// it goes the server exposes it: the Exposes queue up, with made-up ones
// among them, and the box takes them all when it goes on.
void floodWithExposes(HostileDesktop& t)
{
    Display* d = t.display();
    const Rect where = geometryOnRoot(d, t.question().window);
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    const Window cover = XCreateWindow(d, DefaultRootWindow(d), where.x, where.y, static_cast<unsigned>(where.width),
                                       static_cast<unsigned>(where.height), 0, CopyFromParent, InputOutput,
                                       CopyFromParent, CWOverrideRedirect, &attributes);
    XExposeEvent expose{};
    expose.type = Expose;
    expose.window = t.question().window;
    expose.width = where.width;
    expose.height = where.height;
    t.underTest().signal(SIGSTOP);
    for (int i = 0; i < 2000; ++i) {
        XMapWindow(d, cover);
        XUnmapWindow(d, cover);
        XSendEvent(d, t.question().window, False, ExposureMask, reinterpret_cast<XEvent*>(&expose));
    }
    XDestroyWindow(d, cover);
    XSync(d, False);
    t.underTest().signal(SIGCONT);
}

// Many changes of the settings queued for a box held still; the last is the
// one that holds.
void stormOfSettings(HostileDesktop& t)
{
    Display* d = t.display();
    t.underTest().signal(SIGSTOP);
    for (int i = 0; i < 200; ++i) {
        t.settings().publish({{"Xft/DPI", i % 2 == 0 ? dpi96 : dpi192}});
    }
    t.settings().publish({{"Xft/DPI", dpi192}});
    XSync(d, False);
    t.underTest().signal(SIGCONT);
}

INSTANTIATE_TEST_SUITE_P(
    Hostile, HostileDesktop,
    testing::Values(
        HostileCase{"MadeUpInput", nothing, {}},
        // Xlib gives the index as -1; four times it wraps past the bounds check.
        HostileCase{"CurrentDesktopAllOnes", withWorkAreas({0, 0, 1024, 768}, allOnes), {}},
        HostileCase{"WorkAreaOfTheLargestSizes",
                    withWorkAreas({100, 100, largestInt, largestInt, largestInt, largestInt, allOnes, allOnes}, 0),
                    {}},
        HostileCase{"WorkAreaOfAnotherDesktopAllOnes",
                    withWorkAreas({0, 0, 1024, 768, allOnes, allOnes, allOnes, allOnes}, 1),
                    {}},
        HostileCase{"MonitorLargerThanTheScreen", withMonitor({0, 0, 5000, 5000}), {}},
        HostileCase{"MonitorOverTheScreensCorner", withMonitor({-1000, -1000, 2000, 2000}), {}},
        HostileCase{"XftDpiNotANumber", withResources("Xft.dpi:\tnan\n"), {}, true},
        HostileCase{"XftDpiInfinite", withResources("Xft.dpi:\tinf\n"), {}, true},
        HostileCase{"XftDpiNegative", withResources("Xft.dpi:\t-96\n"), {}, true},
        HostileCase{"XftDpiZero", withResources("Xft.dpi:\t0\n"), {}, true},
        HostileCase{"XftDpiHuge", withResources("Xft.dpi:\t1e30\n"), {}, true},
        HostileCase{"XftDpiVeryLarge", withResources("Xft.dpi:\t100000\n"), {}, true},
        HostileCase{"XftScaleHuge", withResources("Xft.scale:\t1000\n"), {}, true},
        // The largest sane dpi makes a box taller than this screen: it fits all the same.
        HostileCase{"XftDpiLargestSane", withResources("Xft.dpi:\t960\n"), {}},
        HostileCase{"SettingsDpiHuge", withSettings({{"Xft/DPI", 0x7fffffff}}), {}, true},
        HostileCase{"SettingsDpiNegative", withSettings({{"Xft/DPI", -dpi96}}), {}, true},
        HostileCase{"SettingsWindowScaleHuge", withSettings({{"Gdk/WindowScalingFactor", 100000}}), {}, true},
        // Drawn once for the flood, and once for the Tab.
        HostileCase{"FloodOfExposes", nothing, floodWithExposes, false, X_ClearArea, 4},
        // The resources and the settings read once for the storm.
        HostileCase{"StormOfSettings", withSettings({{"Xft/DPI", dpi96}}), stormOfSettings, false, X_GetProperty, 4},
        HostileCase{"YesPatternMatchingAnything", nothing, {}, false, 0, 0, true},
        HostileCase{"EscapeWhereTheYesPatternMatchesAnything", nothing, {}, false, 0, 0, true, "Escape"}),
    CaseName());

}  // namespace
