// The full-screen decision and the driver report, against the recording
// stand-in.
#include <csignal>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "case_name.h"
#include "child_process.h"
#include "stand_in.h"
#include "startup/startup.h"
#include "state/state.h"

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
                             // Yes where it can: enter it, then fit the window to the switched mode.
                             FullscreenCase{"YesModePossible",
                                            true,
                                            true,
                                            {question, modeString, modeQuery, "glutEnterGameMode()",
                                             "glutReshapeWindow(640, 480)"},
                                            true}),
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
