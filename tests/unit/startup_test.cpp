// The start-up sequence, the full-screen decision and the driver report,
// against the recording stand-in.
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "case_name.h"
#include "child_process.h"
#include "facts.h"
#include "input/input.h"
#include "render/render.h"
#include "stand_in.h"
#include "startup/startup.h"
#include "state/state.h"

// The program's main(), built under this name for the tests.
int runProgram(int argc, char** argv);

namespace {

using Calls = std::vector<std::string>;

// A call as the stand-in records it, its arguments already formatted.
std::string call(const std::string& function, const std::vector<std::string>& arguments = {})
{
    std::string text = function + "(";
    for (size_t i = 0; i < arguments.size(); ++i) {
        text += (i > 0 ? ", " : "") + arguments[i];
    }
    return text + ")";
}

std::string quoted(const std::string& text)
{
    return '"' + text + '"';
}

std::string number(int value)
{
    return std::to_string(value);
}

const std::string question = call("askYesNo", {quoted(facts::caption), quoted(facts::question)});
const std::string xwaylandQuery = call("onXwayland");
const std::string modeString = call("glutGameModeString", {quoted(facts::gameModeString)});
const std::string modeQuery = call("glutGameModeGet", {number(GLUT_GAME_MODE_POSSIBLE)});
const std::string fitToMode =
    call("glutReshapeWindow", {number(facts::gameMode.width), number(facts::gameMode.height)});
const std::string gameModeActiveQuery = call("glutGameModeGet", {number(GLUT_GAME_MODE_ACTIVE)});
const std::string fullScreenRequest = call("glutFullScreen");
// openWindow(): the titled 350 x 350 window.
const Calls window = {call("glutInitWindowSize", {number(facts::window.width), number(facts::window.height)}),
                      call("glutInitWindowPosition", {number(facts::window.x), number(facts::window.y)}),
                      call("glutCreateWindow", {quoted(facts::windowTitle)})};
const std::string driverReport = facts::report("Vendor", "Renderer", "Version");
// initGL(): the driver report's three strings, then the render state.
const Calls initGLCalls = {call("glGetString", {number(GL_VENDOR)}), call("glGetString", {number(GL_RENDERER)}),
                           call("glGetString", {number(GL_VERSION)}), call("glClearColor", {"0", "0", "0", "0"}),
                           call("glShadeModel", {number(GL_SMOOTH)})};

struct FullscreenCase {
    const char* name;
    bool answer;
    bool modePossible;
    bool xwayland;
    Calls expectedCalls;
    bool expectedFullscreen;
};

class ChooseFullscreen : public testing::TestWithParam<FullscreenCase> {
protected:
    void SetUp() override
    {
        resetStandIn();
        fullscreen = false;
    }
};

TEST_P(ChooseFullscreen, MakesExactlyTheGlutCallsAndSetsTheFlag)
{
    const FullscreenCase& c = GetParam();
    standIn().questionAnswer = c.answer;
    standIn().gameModePossible = c.modePossible;
    standIn().xwayland = c.xwayland;

    chooseFullscreen();

    EXPECT_EQ(standIn().calls, c.expectedCalls);
    EXPECT_EQ(fullscreen, c.expectedFullscreen);
}

// The window's calls then the full-screen request, and no game-mode call:
// nothing that would switch the mode, grab the pointer or make an
// override-redirect window, and no glutReshapeWindow, which would leave full
// screen.
Calls windowMadeFullScreen()
{
    Calls calls = window;
    calls.push_back(fullScreenRequest);
    return calls;
}

Calls after(const Calls& first, const Calls& then)
{
    Calls calls = first;
    calls.insert(calls.end(), then.begin(), then.end());
    return calls;
}

INSTANTIATE_TEST_SUITE_P(
    Answers, ChooseFullscreen,
    testing::Values(
        // No (also what a box that could not be shown answers): no game-mode call at all, nor the question of
        // the server.
        FullscreenCase{"No", false, true, false, {question}, false},
        FullscreenCase{"NoOnXwayland", false, true, true, {question}, false},
        // Yes where 640x480 at 16 bits cannot be set: falls back to the window.
        FullscreenCase{
            "YesModeImpossible", true, false, false, {question, xwaylandQuery, modeString, modeQuery}, false},
        // Yes where it can: guard the mode, enter it, then fit the window to
        // the switched mode.
        FullscreenCase{"YesModePossible",
                       true,
                       true,
                       false,
                       {question, xwaylandQuery, modeString, modeQuery, call("guardGameMode"),
                        call("glutEnterGameMode"), fitToMode},
                       true},
        // Yes on Xwayland, whatever GLUT would say of the mode: the titled window, made full screen by the
        // compositor.
        FullscreenCase{"YesOnXwayland", true, true, true, after({question, xwaylandQuery}, windowMadeFullScreen()),
                       true},
        FullscreenCase{"YesOnXwaylandModeImpossible", true, false, true,
                       after({question, xwaylandQuery}, windowMadeFullScreen()), true}),
    CaseName());

struct ProgramCase {
    const char* name;
    bool answer;
    bool modePossible;
    bool xwayland;
    Calls between;            // the calls between the question and the driver report
    Calls gameModeCallbacks;  // registered after the three
};

class StartUp : public testing::TestWithParam<ProgramCase> {};

// The whole start-up, in a child so that the flag and the report stay there;
// the child writes the calls it made after the report.
TEST_P(StartUp, RunsItsStepsInOrderAndRegistersOnlyItsCallbacks)
{
    const ProgramCase& c = GetParam();
    const ChildResult child = runInChild([&] {
        resetStandIn();
        standIn().questionAnswer = c.answer;
        standIn().gameModePossible = c.modePossible;
        standIn().xwayland = c.xwayland;
        char name[] = "vantrelle";
        char* argv[] = {name, nullptr};
        const int status = runProgram(1, argv);
        std::printf("returned %d\n", status);
        for (const std::string& line : standIn().calls) {
            std::printf("%s\n", line.c_str());
        }
    });
    // The question is prepared before glutInit, to run beside it. RGB,
    // double-buffered, with depth: the display-mode value 18.
    Calls expected = {call("prepareQuestion", {quoted(facts::caption), quoted(facts::question)}),
                      call("glutInit", {"1"}), call("glutInitDisplayMode", {"18"}), question};
    expected.insert(expected.end(), c.between.begin(), c.between.end());
    // The picture window, or the game mode's, takes the program's class.
    expected.push_back(call("setWindowClass"));
    expected.insert(expected.end(), initGLCalls.begin(), initGLCalls.end());
    const Calls callbacks = {call("glutDisplayFunc", {functionName(display)}),
                             call("glutReshapeFunc", {functionName(reshape)}),
                             call("glutKeyboardFunc", {functionName(keyboard)}), gameModeActiveQuery};
    expected.insert(expected.end(), callbacks.begin(), callbacks.end());
    expected.insert(expected.end(), c.gameModeCallbacks.begin(), c.gameModeCallbacks.end());
    expected.push_back(call("glutMainLoop"));
    std::string expectedOut = driverReport + "returned 0\n";
    for (const std::string& line : expected) {
        expectedOut += line + "\n";
    }
    EXPECT_TRUE(child.exited);
    EXPECT_EQ(child.status, 0);
    EXPECT_EQ(child.out, expectedOut);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, StartUp,
    testing::Values(
        ProgramCase{"No", false, true, false, window, {}},
        ProgramCase{"YesModeImpossible", true, false, false, after({xwaylandQuery, modeString, modeQuery}, window), {}},
        // The game mode's window is the only one: no size, place or title. Its
        // close and its loss end the program.
        ProgramCase{"YesModePossible",
                    true,
                    true,
                    false,
                    {xwaylandQuery, modeString, modeQuery, call("guardGameMode"), call("glutEnterGameMode"), fitToMode},
                    {call("glutCloseFunc", {functionName(gameModeClosed)}),
                     call("glutWindowStatusFunc", {functionName(gameModeWindowStatus)})}},
        // On Xwayland the one window is the titled one, made full screen, and no second one is opened; it
        // closes as the windowed program's does, so none of the game mode's callbacks are registered.
        ProgramCase{"YesOnXwayland", true, true, true, after({xwaylandQuery}, windowMadeFullScreen()), {}}),
    CaseName());

struct ReportCase {
    const char* name;
    const char* vendor;
    const char* renderer;
    const char* version;
    std::string expectedOut;
};

class DriverReport : public testing::TestWithParam<ReportCase> {};

TEST_P(DriverReport, PrintsTheStringsAndKeyHelpThenSetsTheRenderState)
{
    const ReportCase& c = GetParam();
    const ChildResult child = runInChild([&] {
        resetStandIn();
        standIn().vendor = c.vendor;
        standIn().renderer = c.renderer;
        standIn().version = c.version;
        initGL();
        if (standIn().calls != initGLCalls) {
            std::_Exit(2);
        }
    });
    EXPECT_TRUE(child.exited);
    EXPECT_EQ(child.status, 0) << "the GL calls differ from what was expected";
    EXPECT_EQ(child.out, c.expectedOut);
}

INSTANTIATE_TEST_SUITE_P(
    Strings, DriverReport,
    testing::Values(ReportCase{"Present", "Mesa", "llvmpipe (LLVM 15.0.6, 256 bits)",
                               "4.5 (Compatibility Profile) Mesa 22.3.6",
                               facts::report("Mesa", "llvmpipe (LLVM 15.0.6, 256 bits)",
                                             "4.5 (Compatibility Profile) Mesa 22.3.6")},
                    ReportCase{"AllAbsent", nullptr, nullptr, nullptr, facts::report("(null)", "(null)", "(null)")},
                    ReportCase{"RendererAbsent", "Mesa", nullptr, "2.1", facts::report("Mesa", "(null)", "2.1")}),
    CaseName());

TEST(DriverReportOnAPipe, SurvivesTheProcessBeingKilledRightAfter)
{
    const ChildResult child = runInChild([] {
        resetStandIn();
        initGL();
        std::raise(SIGKILL);  // no exit processing: only what was flushed arrives
    });
    EXPECT_FALSE(child.exited);
    EXPECT_EQ(child.status, SIGKILL);
    EXPECT_EQ(child.out, driverReport);
}

}  // namespace
