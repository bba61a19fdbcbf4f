// The windowed program on Xvfb: its window and frame-buffer format, its
// picture at several shapes, its idleness, its display option, its keys and
// its ways of ending.
#include "case_name.h"
#include "session.h"
#include "under_test.h"

#include <GL/glx.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <algorithm>

using namespace std::chrono_literals;

namespace {

class WindowedProgram : public Session {
protected:
    void SetUp() override { startServer(); }
};

struct AnswerCase {
    const char* name;
    const char* key;  // nullptr: click No
};

class AnyAnswerOnXvfb : public WindowedProgram, public testing::WithParamInterface<AnswerCase> {};

// Xvfb cannot switch modes, so Yes ends in the same window as No.
TEST_P(AnyAnswerOnXvfb, OpensTheTitledWindowAt100x100Sized350x350)
{
    start(vantrelleCommand());
    answerAndWaitForPicture([&] {
        if (GetParam().key != nullptr) {
            typeKey(d, GetParam().key);
        } else {
            click(d, box.no);
        }
    });
    const Rect r = geometryOnRoot(d, window);
    EXPECT_EQ(r.x, facts::window.x);
    EXPECT_EQ(r.y, facts::window.y);
    EXPECT_EQ(r.width, facts::window.width);
    EXPECT_EQ(r.height, facts::window.height);
    EXPECT_EQ(viewableTopLevels(d), std::vector<Window>{window}) << "the question box is still up";
    expectEscapeQuits();
}

INSTANTIATE_TEST_SUITE_P(Answers, AnyAnswerOnXvfb,
                         testing::Values(AnswerCase{"KeyN", "n"}, AnswerCase{"ClickNo", nullptr},
                                         AnswerCase{"YesWithNoGameMode", "y"}),
                         CaseName());

struct ShapeCase {
    const char* name;
    int width;
    int height;
};

class Shapes : public WindowedProgram, public testing::WithParamInterface<ShapeCase> {};

TEST_P(Shapes, KeepTheTriangleInProportion)
{
    start(vantrelleCommand());
    answerNoAndWaitForPicture();
    resize(GetParam().width, GetParam().height);
    expectTriangle();
}

INSTANTIATE_TEST_SUITE_P(Resize, Shapes,
                         testing::Values(ShapeCase{"Wide", 700, 250}, ShapeCase{"Tall", 280, 620},
                                         ShapeCase{"Small", 120, 90}),
                         CaseName());

// The visual GLUT chose, seen from our own connection: what the server
// gives the window, not what the program asked for.
TEST_F(WindowedProgram, IsDoubleBufferedWithADepthBuffer)
{
    start(vantrelleCommand());
    answerNoAndWaitForPicture();
    XWindowAttributes attributes{};
    ASSERT_NE(XGetWindowAttributes(d, window, &attributes), 0);
    XVisualInfo wanted{};
    wanted.visualid = XVisualIDFromVisual(attributes.visual);
    int count = 0;
    XVisualInfo* visual = XGetVisualInfo(d, VisualIDMask, &wanted, &count);
    ASSERT_NE(visual, nullptr);
    int rgba = 0;
    int doubleBuffer = 0;
    int depthSize = 0;
    EXPECT_EQ(glXGetConfig(d, visual, GLX_RGBA, &rgba), 0);
    EXPECT_EQ(glXGetConfig(d, visual, GLX_DOUBLEBUFFER, &doubleBuffer), 0);
    EXPECT_EQ(glXGetConfig(d, visual, GLX_DEPTH_SIZE, &depthSize), 0);
    XFree(visual);
    EXPECT_TRUE(rgba);
    EXPECT_TRUE(doubleBuffer);
    EXPECT_GT(depthSize, 0);
    expectEscapeQuits();
}

// Nothing asks for a redraw, so once the first frame is up the process sleeps
// until an event comes. The interval is measured and cut short as soon as
// the program has used more than a clock tick; one tick allows for the
// accounting of a wakeup that was already under way.
TEST_F(WindowedProgram, UsesNoCpuWhileNothingHappens)
{
    start(vantrelleCommand());
    answerNoAndWaitForPicture();
    const long ticksPerSecond = sysconf(_SC_CLK_TCK);
    const ProcessUsage before = processUsage(program->pid());
    const auto started = std::chrono::steady_clock::now();
    ProcessUsage now = before;
    const bool busy = waitFor(d, 2s, [&] {
        now = processUsage(program->pid());
        return now.ticks - before.ticks > 1;
    });
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    EXPECT_FALSE(busy) << now.ticks - before.ticks << " ticks of " << ticksPerSecond << " per second in " << seconds
                       << " s";
    EXPECT_TRUE(program->running());
    expectEscapeQuits();
}

enum class Server { real, absent };

struct DisplayCase {
    const char* name;
    bool displayNamesNoServer;     // otherwise DISPLAY is not set
    std::vector<Server> displays;  // one -display option each
};

class DisplayOption : public WindowedProgram, public testing::WithParamInterface<DisplayCase> {};

// GLUT takes -display out of the arguments before the box is asked; the box
// must still come up on the display that GLUT opens its window on.
TEST_P(DisplayOption, TakesTheQuestionAndTheWindowToTheSameServer)
{
    const ScratchDir nowhere;
    std::vector<std::string> args;
    for (const Server which : GetParam().displays) {
        args.insert(args.end(), {"-display", which == Server::real ? server->name() : absentDisplay(nowhere)});
    }
    args.insert(args.end(), {"an-argument", "--no-such-option"});
    std::vector<std::string> environment = environmentWithoutDisplay();
    if (GetParam().displayNamesNoServer) {
        environment.push_back("DISPLAY=" + absentDisplay(nowhere));
    }
    start(vantrelleCommand(args), environment);
    answerNoAndWaitForPicture();
    expectEscapeQuits();
}

INSTANTIATE_TEST_SUITE_P(Environments, DisplayOption,
                         testing::Values(DisplayCase{"WithoutDisplaySet", false, {Server::real}},
                                         DisplayCase{"OverADisplayThatIsNotThere", true, {Server::real}},
                                         // As for GLUT, the last of several wins.
                                         DisplayCase{"LastOfTwo", false, {Server::absent, Server::real}}),
                         CaseName());

TEST_F(WindowedProgram, RedrawsTheSamePictureAfterResizingBack)
{
    start(vantrelleCommand());
    answerNoAndWaitForPicture();
    const Capture first(d, geometryOnRoot(d, window));
    resize(500, 200);
    expectTriangle();
    resize(facts::window.width, facts::window.height);
    EXPECT_TRUE(waitFor(d, 10s, [&] { return Capture(d, geometryOnRoot(d, window)) == first; }));
}

TEST_F(WindowedProgram, IgnoresEveryKeyButEscape)
{
    start(vantrelleCommand());
    answerNoAndWaitForPicture();
    const Capture before(d, geometryOnRoot(d, window));
    for (const char* key : {"Return", "KP_Enter", "space", "q", "Q", "a", "BackSpace", "Tab", "Left", "F1", "Delete"}) {
        typeKey(d, key);
    }
    expectSamePictureAfterRedraw(before);
    EXPECT_TRUE(program->running());
    expectOnlyTheReport();
    expectEscapeQuits();
}

TEST_F(WindowedProgram, ClosedByTheWindowManagerEndsWithoutTheBanner)
{
    start(vantrelleCommand());
    answerNoAndWaitForPicture();
    sendDeleteWindow(d, window);
    ASSERT_NO_FATAL_FAILURE(expectExitStatus(0, "the close"));
    expectOnlyTheReport();
    expectQuietStderr(program->err());
}

}  // namespace
