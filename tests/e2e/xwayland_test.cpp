// The program as an X11 client of Wayland desktops: Xwayland under five
// compositors, each nested on a private Xvfb that shows its whole output.
#include "session.h"

#include <X11/Xatom.h>

#include <csignal>
#include <cstdlib>

#include "case_name.h"
#include "modes.h"
#include "under_test.h"

using namespace std::chrono_literals;

namespace {

struct Desktop {
    const char* name;
    XServer::Kind kind;
    // Whether a new window keeps the size it asks for: sway tiles it, and
    // cage shows it over the whole output.
    bool keepsWindowSize;
};

bool same(const Rect& a, const Rect& b)
{
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

bool inside(int x, int y, const Rect& r)
{
    return x >= r.x && y >= r.y && x < r.x + r.width && y < r.y + r.height;
}

// How many pixels of two captures of one area differ, but for those in the
// part left out. mutter dithers its background's gradient anew with each
// frame: a pixel differs when a channel is more than that apart.
int pixelsDiffering(const Capture& a, const Capture& b, const Rect& leftOut)
{
    constexpr int dither = 8;
    int differing = 0;
    for (int y = 0; y < a.area().height; ++y) {
        for (int x = 0; x < a.area().width; ++x) {
            const Rgb p = a.at(x, y);
            const Rgb q = b.at(x, y);
            const bool apart =
                std::abs(p.r - q.r) > dither || std::abs(p.g - q.g) > dither || std::abs(p.b - q.b) > dither;
            differing += !inside(x, y, leftOut) && apart ? 1 : 0;
        }
    }
    return differing;
}

// Each case starts its own compositor and the program on it, and leaves
// the question up for the case to answer. The compositor's output is looked
// at on the Xvfb it is nested on: Xwayland keeps no picture of its root.
class OnWaylandDesktop : public Session, public testing::WithParamInterface<Desktop> {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startServer(GetParam().kind));
        if (IsSkipped()) {
            return;
        }
        screen = server->screenDisplay();
        output = {0, 0, DisplayWidth(screen, DefaultScreen(screen)), DisplayHeight(screen, DefaultScreen(screen))};
        desktopMode = currentMode(d);
        start(vantrelleCommand());
        ASSERT_NO_FATAL_FAILURE(expectQuestionHoldingTheKeyboard());
        // mutter and weston draw the pointer in their output: at the right
        // edge's middle it is clear of the picture's probes and the
        // question. weston takes no notice of the first motion it is sent.
        movePointer(screen, output.width - 48, output.height / 2);
        movePointer(screen, output.width - 24, output.height / 2);
        // The desktop as the program found it, but where the question is,
        // with its frame and shadow: by now the compositor has drawn its
        // own (weston's panel and background come a moment after it starts).
        desktop = std::make_unique<Capture>(screen, output);
        question = geometryOnRoot(d, findQuestion(d));
        const Rect frame = geometryOnRoot(d, topLevelOf(d, findQuestion(d)));
        constexpr int shadow = 48;
        questionArea = {frame.x - shadow, frame.y - shadow, frame.width + 2 * shadow, frame.height + 2 * shadow};
    }

    // Up, drawn on the output, and holding the keyboard.
    void expectQuestionHoldingTheKeyboard()
    {
        ASSERT_TRUE(waitFor(d, 20s,
                            [&] {
                                const Window shown = findQuestion(d);
                                return shown != None && focusedWindow(d) == shown &&
                                       questionButtonFaces(Capture(screen, geometryOnRoot(d, shown))).size() == 2;
                            }))
            << "no question box drawn and focused; stderr: " << program->err();
    }

    // Yes: the titled window, made full screen by the compositor, covers the
    // output with the whole picture at the output's aspect; the display's
    // mode is the desktop's, and nothing holds the keyboard or the pointer.
    void answerYesAndExpectFullScreen()
    {
        typeKey(d, "y");
        window = waitForPictureWindow(d, 20s);
        ASSERT_NE(window, None) << "no titled window; stderr: " << program->err();
        ASSERT_TRUE(waitFor(d, 20s, [&] { return same(geometryOnRoot(d, window), output); }))
            << "the window is " << describe(geometryOnRoot(d, window)) << ", the output " << describe(output);
        const Atom atom = XInternAtom(d, "ATOM", False);
        const auto fullScreen = static_cast<unsigned long>(XInternAtom(d, "_NET_WM_STATE_FULLSCREEN", False));
        const std::vector<unsigned long> state = property32(d, window, "_NET_WM_STATE", atom);
        EXPECT_NE(std::find(state.begin(), state.end(), fullScreen), state.end())
            << "the compositor does not show the window full screen";
        EXPECT_EQ(waitForTriangle(screen, output, 10s), "");
        // weston fades a closed window out over a few frames.
        EXPECT_TRUE(waitFor(d, 10s, [&] { return questionButtonFaces(Capture(screen, output)).empty(); }))
            << "something of the question is left";
        EXPECT_EQ(currentMode(d), desktopMode);
        EXPECT_TRUE(canGrabKeyboardAndPointer(d)) << "the program holds the keyboard or the pointer";
        EXPECT_TRUE(server->running()) << "the compositor went away";
    }

    // The output shows the desktop as the program found it, its picture and
    // question's buttons gone, and nothing of the program is left. Where the question
    // was, nothing is known of what the desktop showed; elsewhere a panel's
    // clock may have moved on, and the pixels are allowed a hundredth to
    // differ.
    void expectDesktopAsItWas()
    {
        int differing = 0;
        EXPECT_TRUE(waitFor(d, 10s,
                            [&] {
                                const Capture now(screen, output);
                                differing = pixelsDiffering(now, *desktop, questionArea);
                                return differing <= output.width * output.height / 100 &&
                                       questionButtonFaces(Capture(screen, question)).size() != 2 &&
                                       !triangleProblem(now).empty();
                            }))
            << "the output is not as it was before the program: " << differing << " pixels differ";
        EXPECT_FALSE(anyWindowNamed(d, facts::windowTitle));
        EXPECT_EQ(currentMode(d), desktopMode);
        EXPECT_TRUE(processesOf(VANTRELLE_EXECUTABLE, server->name()).empty());
        EXPECT_TRUE(server->running()) << "the compositor went away";
    }

    Display* screen = nullptr;
    Rect output;
    DisplayMode desktopMode;
    std::unique_ptr<Capture> desktop;
    Rect question;      // the question box's window
    Rect questionArea;  // with its frame and shadow
};

TEST_P(OnWaylandDesktop, TheQuestionComesUpHoldingTheKeyboard)
{
    // SetUp has seen it; the compositor is still there.
    EXPECT_TRUE(server->running());
}

TEST_P(OnWaylandDesktop, NoGivesTheTitledWindowWithTheTriangle)
{
    typeKey(d, "n");
    window = waitForPictureWindow(d, 20s);
    ASSERT_NE(window, None) << program->err();
    if (GetParam().keepsWindowSize) {
        const Rect r = geometryOnRoot(d, window);
        EXPECT_EQ(r.width, facts::window.width);
        EXPECT_EQ(r.height, facts::window.height);
    }
    EXPECT_EQ(waitForTriangle(d, window, 10s, screen), "");
    ASSERT_TRUE(waitFor(d, 10s, [&] { return focusedWindow(d) == window; }))
        << "the picture does not have the keyboard";
    expectEscapeQuits();
    EXPECT_TRUE(server->running()) << "the compositor went away";
}

TEST_P(OnWaylandDesktop, YesGivesAFullScreenAndEscapeEndsWithTheBannerLeavingTheDesktopAsItWas)
{
    ASSERT_NO_FATAL_FAILURE(answerYesAndExpectFullScreen());
    expectEscapeQuits();
    expectDesktopAsItWas();
}

TEST_P(OnWaylandDesktop, SigtermInFullScreenLeavesTheDesktopAsItWas)
{
    ASSERT_NO_FATAL_FAILURE(answerYesAndExpectFullScreen());
    program->signal(SIGTERM);
    ASSERT_TRUE(program->waitForExit(10s)) << "still running after SIGTERM";
    EXPECT_FALSE(program->exitedNormally());
    EXPECT_EQ(program->termSignal(), SIGTERM);
    expectDesktopAsItWas();
}

INSTANTIATE_TEST_SUITE_P(Compositors, OnWaylandDesktop,
                         testing::Values(Desktop{"Weston", XServer::Kind::weston, true},
                                         Desktop{"Mutter", XServer::Kind::mutter, true},
                                         Desktop{"Kwin", XServer::Kind::kwin, true},
                                         Desktop{"Sway", XServer::Kind::sway, false},
                                         Desktop{"Cage", XServer::Kind::cage, false}),
                         CaseName());

}  // namespace
