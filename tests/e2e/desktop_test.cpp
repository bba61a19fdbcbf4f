// The question box on desktops as users have them: two monitors, keyboard
// groups, small screens, window managers that frame, resize and replace it.

#include "case_name.h"
#include "session.h"
#include "under_test.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

using namespace std::chrono_literals;

namespace {

class Desktop : public Session {
protected:
    void startBox() { startAndWaitForQuestion({ASK_QUESTION_EXECUTABLE}); }
};

// ---- Two monitors side by side -------------------------------------------

struct MonitorCase {
    const char* name;
    XServer::Kind server;
    std::vector<std::vector<std::string>> setUp;  // commands run on the server first
    int pointerX;                                 // and 512 down
    Rect monitor;                                 // the box's
};

class TwoMonitors : public Desktop, public testing::WithParamInterface<MonitorCase> {
protected:
    void SetUp() override
    {
        startServer(GetParam().server);
        for (const std::vector<std::string>& command : GetParam().setUp) {
            ASSERT_EQ(runOn(*server, command), "");
        }
    }
};

// With no window manager the box's own placement is all there is. Where no
// monitor holds the pointer, the primary one takes the box.
TEST_P(TwoMonitors, CentreTheBoxOnTheMonitorHoldingThePointer)
{
    movePointer(d, GetParam().pointerX, 512);
    startBox();
    const Rect where = geometryOnRoot(d, box.window);
    const Rect& monitor = GetParam().monitor;
    EXPECT_TRUE(inside(where, monitor)) << "box " << describe(where) << " on monitor " << describe(monitor);
    EXPECT_NEAR(where.x + where.width / 2, monitor.x + monitor.width / 2, 1);
    EXPECT_NEAR(where.y + where.height / 2, monitor.y + monitor.height / 2, 1);
    typeKey(d, "n");
    expectAnswer("no");
}

INSTANTIATE_TEST_SUITE_P(
    Monitors, TwoMonitors,
    testing::Values(
        MonitorCase{"PointerOnTheLeft", XServer::Kind::xorgTwoMonitors, {}, 300, {0, 0, 1280, 1024}},
        MonitorCase{"PointerOnTheRight", XServer::Kind::xorgTwoMonitors, {}, 2200, {1280, 0, 1280, 1024}},
        // The right monitor made the primary one, and the left
        // one cut down to its top 400 rows: below them the
        // pointer is on neither.
        MonitorCase{"PointerOnNoneGoesToThePrimary",
                    XServer::Kind::xorgTwoMonitors,
                    {{"xrandr", "--output", "DUMMY1", "--primary"},
                     {"xrandr", "--setmonitor", "top-left", "1280/340x400/106+0+0", "DUMMY0"}},
                    300,
                    {1280, 0, 1280, 1024}},
        // Xinerama's screens alone tell of the monitors there.
        MonitorCase{
            "XineramaWithoutRandrPointerOnTheRight", XServer::Kind::xorgXinerama, {}, 1500, {1024, 0, 1024, 768}}),
    CaseName());

// ---- Keyboard groups ------------------------------------------------------

struct GroupCase {
    const char* name;
    const char* layouts;            // as setxkbmap -layout takes them
    int group;                      // the one locked active, counted from 0
    std::vector<const char*> keys;  // physical keys, named by what they type in the US layout
    const char* expected;
    bool switchedWhileUp = false;  // the group is locked once the box is up, as a user switches layouts
};

class KeyboardGroups : public Desktop, public testing::WithParamInterface<GroupCase> {
protected:
    void SetUp() override { startServer(); }
};

TEST_P(KeyboardGroups, AnswerInWhateverGroupIsActive)
{
    // The keys' codes under the server's own US layout, before it changes.
    const std::vector<KeyCode> codes = keysTyping(d, GetParam().keys);
    ASSERT_EQ(std::count(codes.begin(), codes.end(), 0), 0);
    ASSERT_EQ(runOn(*server, {"setxkbmap", "-layout", GetParam().layouts}), "");
    const auto lockGroup = [&] {
        ASSERT_TRUE(XkbLockGroup(d, XkbUseCoreKbd, static_cast<unsigned>(GetParam().group)));
        XkbStateRec state{};
        ASSERT_TRUE(waitFor(d, 5s, [&] {
            return XkbGetState(d, XkbUseCoreKbd, &state) == Success && state.locked_group == GetParam().group;
        }));
    };
    if (!GetParam().switchedWhileUp) {
        lockGroup();
    }
    startBox();
    if (GetParam().switchedWhileUp) {
        lockGroup();
    }
    movePointer(d, 2, 2);
    typeKeyCodes(d, codes);
    expectAnswer(GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, KeyboardGroups,
    testing::Values(GroupCase{"UsY", "us", 0, {"y"}, "yes"}, GroupCase{"UsN", "us", 0, {"n"}, "no"},
                    GroupCase{"RussianWithUsActiveY", "ru,us", 1, {"y"}, "yes"},
                    GroupCase{"RussianWithUsActiveN", "ru,us", 1, {"n"}, "no"},
                    GroupCase{"RussianSwitchedToUsWhileUpY", "ru,us", 1, {"y"}, "yes", true},
                    GroupCase{"UsSwitchedToGermanWhileUpZKeyTypesY", "us,de", 1, {"z"}, "yes", true},
                    // The Cyrillic letters on those keys stand for the Latin ones of the other group.
                    GroupCase{"RussianActiveY", "ru,us", 0, {"y"}, "yes"},
                    GroupCase{"RussianActiveN", "ru,us", 0, {"n"}, "no"},
                    GroupCase{"RussianActiveOtherLetterDoesNothing", "ru,us", 0, {"q", "n"}, "no"},
                    GroupCase{"RussianActiveReturn", "ru,us", 0, {"Return"}, "yes"},
                    GroupCase{"RussianActiveSpace", "ru,us", 0, {"space"}, "yes"},
                    GroupCase{"RussianActiveTabThenKeypadEnter", "ru,us", 0, {"Tab", "KP_Enter"}, "no"},
                    GroupCase{"GreekWithUsActiveY", "gr,us", 1, {"y"}, "yes"},
                    GroupCase{"GreekActiveY", "gr,us", 0, {"y"}, "yes"},
                    GroupCase{"GreekActiveN", "gr,us", 0, {"n"}, "no"},
                    GroupCase{"GreekActiveEscape", "gr,us", 0, {"Escape"}, "no"},
                    GroupCase{"UsWithRussianActiveY", "us,ru", 1, {"y"}, "yes"},
                    // Latin letters count as typed: German has y and z swapped.
                    GroupCase{"UsWithGermanActiveZKeyTypesY", "us,de", 1, {"z"}, "yes"},
                    // and the key of the US y, a z there, answers nothing, though the US group has y on it.
                    GroupCase{"UsWithGermanActiveYKeyTypesZ", "us,de", 1, {"y", "n"}, "no"},
                    GroupCase{"GermanYKeyTypesZ", "de", 0, {"y", "n"}, "no"}),
    CaseName());

// ---- Small screens --------------------------------------------------------

struct ScreenCase {
    const char* name;
    int width;  // 0: just as wide as the box is where its text takes one line
    int height;
    int dpi;
};

// A line of text as drawn: the first row of its ink, and the column where
// that ink begins, both within the box.
struct DrawnLine {
    int top;
    int left;
};

// What a look at the drawn box tells: its place, its buttons, how many dark
// text pixels lie outside the buttons (the same for the same words in the
// same font however they are wrapped), how many rows they span, and the
// lines they make, told apart by the empty rows between them.
struct DrawnBox {
    Rect where;
    QuestionButtons buttons;
    long ink = 0;
    int inkTop = INT_MAX;
    int inkBottom = -1;
    std::vector<DrawnLine> lines;
};

bool dark(Rgb c)
{
    return c.r < 0x70 && c.g < 0x70 && c.b < 0x70;
}

bool near(const Rect& button, int x, int y)
{
    return x >= button.x - 2 && y >= button.y - 2 && x < button.x + button.width + 2 &&
           y < button.y + button.height + 2;
}

class SmallScreens : public Desktop, public testing::WithParamInterface<ScreenCase> {
protected:
    // Starts a server of that size at that dpi and looks at the box on it;
    // with no window manager, its place is the box's own.
    DrawnBox look(int width, int height, int dpi)
    {
        DrawnBox seen;
        program.reset();
        server.reset();
        startServer({"-screen", "0", std::to_string(width) + "x" + std::to_string(height) + "x24"});
        setXftDpi(d, dpi);
        start({ASK_QUESTION_EXECUTABLE});
        Window w = None;
        EXPECT_TRUE(waitFor(d, 20s, [&] { return (w = findQuestion(d)) != None; })) << program->err();
        if (w == None) {
            return seen;
        }
        seen.where = geometryOnRoot(d, w);
        const Rect screen{0, 0, width, height};
        EXPECT_TRUE(inside(seen.where, screen)) << "box " << describe(seen.where) << " on " << describe(screen);
        if (!inside(seen.where, screen)) {
            return seen;
        }
        EXPECT_TRUE(waitFor(d, 20s, [&] { return findQuestionButtons(d, w, seen.buttons); })) << "no buttons drawn";
        const Capture picture(d, seen.where);
        bool inLine = false;
        for (int y = 0; y < seen.where.height; ++y) {
            int left = -1;
            for (int x = 0; x < seen.where.width; ++x) {
                const int rootX = x + seen.where.x;
                const int rootY = y + seen.where.y;
                if (dark(picture.at(x, y)) && !near(seen.buttons.yes, rootX, rootY) &&
                    !near(seen.buttons.no, rootX, rootY)) {
                    ++seen.ink;
                    seen.inkTop = std::min(seen.inkTop, y);
                    seen.inkBottom = std::max(seen.inkBottom, y);
                    left = left < 0 ? x : left;
                }
            }
            if (left >= 0 && !inLine) {
                seen.lines.push_back({y, left});
            } else if (left >= 0) {
                seen.lines.back().left = std::min(seen.lines.back().left, left);
            }
            inLine = left >= 0;
        }
        typeKey(d, "n");
        EXPECT_TRUE(program->waitForExit(10s));
        return seen;
    }
};

TEST_P(SmallScreens, WrapTheTextAndKeepTheWholeBoxOnScreen)
{
    const ScreenCase& c = GetParam();
    const DrawnBox roomy = look(1024, 768, c.dpi);
    ASSERT_GT(roomy.ink, 0);
    const int width = c.width > 0 ? c.width : roomy.where.width;
    const DrawnBox small = look(width, c.height, c.dpi);
    if (HasFailure()) {
        return;
    }
    EXPECT_LT(small.where.width, roomy.where.width);
    const int roomyRows = roomy.inkBottom - roomy.inkTop + 1;
    const int smallRows = small.inkBottom - small.inkTop + 1;
    EXPECT_GT(smallRows, roomyRows * 3 / 2) << "the text is not on more lines";
    for (const Rect& button : {small.buttons.yes, small.buttons.no}) {
        EXPECT_TRUE(inside(button, small.where)) << describe(button) << " in " << describe(small.where);
        EXPECT_EQ(button.width, roomy.buttons.yes.width);
        EXPECT_EQ(button.height, roomy.buttons.yes.height);
    }
    // Every word drawn, none cut: as much text as in one line on a large screen.
    EXPECT_NEAR(static_cast<double>(small.ink), static_cast<double>(roomy.ink), static_cast<double>(roomy.ink) * 0.03);

    ASSERT_GE(small.lines.size(), 2U);
    const int line = small.lines[1].top - small.lines[0].top;
    // Half a line at each edge at least, where a window manager's frame goes
    // (a pixel less, for the glyphs' own tops).
    const int right = width - small.where.x - small.where.width;
    EXPECT_GE(small.where.x, (line - 1) / 2) << "box " << describe(small.where) << " on a screen " << width << " wide";
    EXPECT_GE(right, (line - 1) / 2) << "box " << describe(small.where) << " on a screen " << width << " wide";
    // Each line starts where the first does, with no space before its first word.
    for (const DrawnLine& drawn : small.lines) {
        EXPECT_NEAR(drawn.left, small.lines[0].left, 1) << "the line at row " << drawn.top;
    }
    // The buttons sit at the box's right, as far in from it as from its
    // bottom, each at least four lines wide (the face and its one-pixel border).
    const Rect& no = small.buttons.no;
    EXPECT_EQ(small.where.x + small.where.width - (no.x + no.width),
              small.where.y + small.where.height - (no.y + no.height));
    for (const Rect& button : {small.buttons.yes, small.buttons.no}) {
        EXPECT_GE(button.width + 2, 4 * (line - 1)) << "lines " << line << " px apart";
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, SmallScreens,
                         testing::Values(ScreenCase{"At320x240", 320, 240, 96},
                                         ScreenCase{"At640x480AndDoubleDpi", 640, 480, 192},
                                         ScreenCase{"AsWideAsTheBoxWouldBe", 0, 480, 96}),
                         CaseName());

// ---- Window managers ------------------------------------------------------

// The frame, title bar and all, is what a user sees centred. (openbox 3.6
// puts the frame of a centre-gravity window lower than centred, by about its
// title bar, so it cannot show this.)
TEST_F(Desktop, CentresItsFrameOnTheMonitorUnderXfwm4)
{
    startServer();
    startWindowManager(WindowManager::xfwm4);
    startBox();
    Rect frame;
    const bool centred = waitFor(d, 10s, [&] {
        const Window top = topLevelOf(d, box.window);
        if (top == box.window || top == None) {
            return false;
        }
        frame = geometryOnRoot(d, top);
        return std::abs(frame.x + frame.width / 2 - 512) <= 3 && std::abs(frame.y + frame.height / 2 - 384) <= 3;
    });
    EXPECT_TRUE(centred) << "frame " << describe(frame) << " on a 1024x768 screen";
    // xfwm4 gives the box the keyboard a moment after framing it; a key typed
    // before then goes to no one.
    ASSERT_TRUE(waitFor(d, 10s, [&] { return focusedWindow(d) == box.window; })) << "xfwm4 did not focus the box";
    typeKey(d, "Escape");
    expectAnswer("no");
}

// The new window manager frames the box again and must be able to give it
// the keyboard: Return then answers with the pointer nowhere near it.
TEST_F(Desktop, ReturnAnswersAfterTheWindowManagerIsReplaced)
{
    startServer();
    startWindowManager(WindowManager::xfwm4);
    startBox();
    movePointer(d, 2, 2);
    Window oldFrame = None;
    ASSERT_TRUE(waitFor(d, 10s, [&] {
        oldFrame = topLevelOf(d, box.window);
        return oldFrame != box.window && focusedWindow(d) == box.window;
    })) << "the first window manager did not frame and focus the box";

    std::string failure;
    const std::unique_ptr<Program> replacement = startXfwm4(*server, failure, true);
    ASSERT_EQ(failure, "");
    ASSERT_TRUE(waitFor(d, 20s, [&] {
        const Window frame = topLevelOf(d, box.window);
        return frame != None && frame != box.window && frame != oldFrame && focusedWindow(d) == box.window;
    })) << "the box was not framed again and given the keyboard";
    typeKey(d, "Return");
    expectAnswer("yes");
}

// ---- What the box tells window managers ---------------------------------

TEST_F(Desktop, TellsWindowManagersItIsAFixedDialog)
{
    startServer();
    startBox();
    const Atom motifHints = XInternAtom(d, "_MOTIF_WM_HINTS", False);
    const std::vector<unsigned long> hints = property32(d, box.window, "_MOTIF_WM_HINTS", motifHints);
    ASSERT_GE(hints.size(), 3U) << "no Motif hints";
    const unsigned long functionsField = 1;
    const unsigned long decorationsField = 2;
    EXPECT_EQ(hints[0] & (functionsField | decorationsField), functionsField | decorationsField);
    // Functions: all 1, resize 2, move 4, minimise 8, maximise 16, close 32.
    EXPECT_EQ(hints[1] & (1U | 2U | 8U | 16U), 0U) << "offers resizing, minimising or maximising";
    EXPECT_EQ(hints[1] & (4U | 32U), 4U | 32U) << "cannot be moved or closed";
    // Decorations: all 1, border 2, resize handles 4, title 8, menu 16, minimise 32, maximise 64.
    EXPECT_EQ(hints[2] & (1U | 4U | 32U | 64U), 0U) << "decorated for resizing, minimising or maximising";
    EXPECT_EQ(hints[2] & 8U, 8U) << "no title";
    typeKey(d, "n");
    expectAnswer("no");
}

TEST_F(Desktop, KeepsItsContentInTheMiddleWhenResizedAnyway)
{
    startServer();
    startBox();
    const QuestionButtons before = box;
    const Rect was = geometryOnRoot(d, box.window);
    XResizeWindow(d, box.window, static_cast<unsigned>(was.width + 200), static_cast<unsigned>(was.height + 100));
    XSync(d, False);
    QuestionButtons after;
    EXPECT_TRUE(waitFor(d, 10s,
                        [&] {
                            return findQuestionButtons(d, box.window, after) && after.yes.x == before.yes.x + 100 &&
                                   after.yes.y == before.yes.y + 50 && after.no.x == before.no.x + 100;
                        }))
        << "Yes moved from " << describe(before.yes) << " to " << describe(after.yes);
    click(d, after.no);
    expectAnswer("no");
}

std::string hostName()
{
    char host[HOST_NAME_MAX + 1] = {};
    gethostname(host, sizeof host - 1);
    return host;
}

// What a window manager's "force quit" goes by.
TEST_F(Desktop, NamesItsHostAndProcess)
{
    startServer();
    startBox();
    const std::vector<unsigned long> pid = property32(d, box.window, "_NET_WM_PID", XA_CARDINAL);
    EXPECT_EQ(pid, std::vector<unsigned long>{static_cast<unsigned long>(program->pid())});
    XTextProperty machine{};
    ASSERT_NE(XGetWMClientMachine(d, box.window, &machine), 0) << "no WM_CLIENT_MACHINE";
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(machine.value), machine.nitems), hostName());
    XFree(machine.value);
    typeKey(d, "n");
    expectAnswer("no");
}

}  // namespace
