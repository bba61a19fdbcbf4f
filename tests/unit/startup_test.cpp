// The start-up sequence, the full-screen decision and the driver report,
// against the recording stand-in.
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "case_name.h"
#include "child_process.h"
#include "input/input.h"
#include "render/render.h"
#include "stand_in.h"
#include "startup/startup.h"
#include "state/state.h"

// The program's main(), built under this name for the tests.
int runProgram(int argc, char** argv);

namespace {

using Calls = std::vector<std::string>;

const std::string question = R"x(askYesNo("Start FullScreen?", "Click Yes to go to full screen (Recommended)"))x";
const std::string modeString = R"x(glutGameModeString("640x480:16"))x";
const std::string modeQuery = "glutGameModeGet(" + std::to_string(GLUT_GAME_MODE_POSSIBLE) + ")";

struct FullscreenCase {
    const char* name;
    bool answer;
    bool modePossible;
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

    chooseFullscreen();

    EXPECT_EQ(standIn().calls, c.expectedCalls);
    EXPECT_EQ(fullscreen, c.expectedFullscreen);
}

INSTANTIATE_TEST_SUITE_P(Answers, ChooseFullscreen,
                         testing::Values(
                             // No (also what a box that could not be shown answers): no game-mode call at all.
                             FullscreenCase{"No", false, true, {question}, false},
                             // Yes where 640x480 at 16 bits cannot be set: falls back to the window.
                             FullscreenCase{"YesModeImpossible", true, false, {question, modeString, modeQuery}, false},
                             // Yes where it can: guard the mode, enter it, then fit the window to
                             // the switched mode.
                             FullscreenCase{"YesModePossible",
                                            true,
                                            true,
                                            {question, modeString, modeQuery, "guardGameMode()", "glutEnterGameMode()",
                                             "glutReshapeWindow(640, 480)"},
                                            true}),
                         CaseName());

struct ProgramCase {
    const char* name;
    bool answer;
    bool modePossible;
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
        char name[] = "vantrelle";
        char* argv[] = {name, nullptr};
        const int status = runProgram(1, argv);
        std::printf("returned %d\n", status);
        for (const std::string& call : standIn().calls) {
            std::printf("%s\n", call.c_str());
        }
    });
    // RGB, double-buffered, with depth: the display-mode value 18.
    Calls expected = {"glutInit(1)", "glutInitDisplayMode(18)", question};
    expected.insert(expected.end(), c.between.begin(), c.between.end());
    // The picture window, or the game mode's, takes the program's class.
    const Calls tail = {"setWindowClass()",
                        "glGetString(" + std::to_string(GL_VENDOR) + ")",
                        "glGetString(" + std::to_string(GL_RENDERER) + ")",
                        "glGetString(" + std::to_string(GL_VERSION) + ")",
                        "glClearColor(0, 0, 0, 0)",
                        "glShadeModel(" + std::to_string(GL_SMOOTH) + ")",
                        "glutDisplayFunc(" + functionName(display) + ")",
                        "glutReshapeFunc(" + functionName(reshape) + ")",
                        "glutKeyboardFunc(" + functionName(keyboard) + ")"};
    expected.insert(expected.end(), tail.begin(), tail.end());
    expected.insert(expected.end(), c.gameModeCallbacks.begin(), c.gameModeCallbacks.end());
    expected.emplace_back("glutMainLoop()");
    std::string expectedOut = "Vendor\nRenderer\nVersion\n\nTouches :\n\tESC - Quitter\nreturned 0\n";
    for (const std::string& call : expected) {
        expectedOut += call + "\n";
    }
    EXPECT_TRUE(child.exited);
    EXPECT_EQ(child.status, 0);
    EXPECT_EQ(child.out, expectedOut);
}

const Calls window = {"glutInitWindowSize(350, 350)", "glutInitWindowPosition(100, 100)",
                      R"x(glutCreateWindow("Example Vantrelle (Oskerand Maudrin)"))x"};

INSTANTIATE_TEST_SUITE_P(
    Answers, StartUp,
    testing::Values(
        ProgramCase{"No", false, true, window, {}},
        ProgramCase{"YesModeImpossible", true, false, {modeString, modeQuery, window[0], window[1], window[2]}, {}},
        // The game mode's window is the only one: no size, place or title. Its
        // close and its loss end the program.
        ProgramCase{"YesModePossible",
                    true,
                    true,
                    {modeString, modeQuery, "guardGameMode()", "glutEnterGameMode()", "glutReshapeWindow(640, 480)"},
                    {"glutCloseFunc(" + functionName(gameModeClosed) + ")",
                     "glutWindowStatusFunc(" + functionName(gameModeWindowStatus) + ")"}}),
    CaseName());

struct ReportCase {
    const char* name;
    const char* vendor;
    const char* renderer;
    const char* version;
    const char* expectedOut;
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
        const Calls expected = {"glGetString(" + std::to_string(GL_VENDOR) + ")",
                                "glGetString(" + std::to_string(GL_RENDERER) + ")",
                                "glGetString(" + std::to_string(GL_VERSION) + ")", "glClearColor(0, 0, 0, 0)",
                                "glShadeModel(" + std::to_string(GL_SMOOTH) + ")"};
        if (standIn().calls != expected) {
            std::_Exit(2);
        }
    });
    EXPECT_TRUE(child.exited);
    EXPECT_EQ(child.status, 0) << "the GL calls differ from what was expected";
    EXPECT_EQ(child.out, c.expectedOut);
}

INSTANTIATE_TEST_SUITE_P(
    Strings, DriverReport,
    testing::Values(
        ReportCase{"Present", "Mesa", "llvmpipe (LLVM 15.0.6, 256 bits)", "4.5 (Compatibility Profile) Mesa 22.3.6",
                   "Mesa\nllvmpipe (LLVM 15.0.6, 256 bits)\n4.5 (Compatibility Profile) Mesa 22.3.6\n"
                   "\nTouches :\n\tESC - Quitter\n"},
        ReportCase{"AllAbsent", nullptr, nullptr, nullptr, "(null)\n(null)\n(null)\n\nTouches :\n\tESC - Quitter\n"},
        ReportCase{"RendererAbsent", "Mesa", nullptr, "2.1", "Mesa\n(null)\n2.1\n\nTouches :\n\tESC - Quitter\n"}),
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
    EXPECT_EQ(child.out, "Vendor\nRenderer\nVersion\n\nTouches :\n\tESC - Quitter\n");
}

}  // namespace
