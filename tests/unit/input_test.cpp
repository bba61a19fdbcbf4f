// Which keys end the program, and how it ends in each mode.
#include <gtest/gtest.h>

#include "case_name.h"
#include "child_process.h"
#include "facts.h"
#include "input/input.h"
#include "stand_in.h"
#include "state/state.h"

namespace {

class IgnoredKey : public testing::TestWithParam<unsigned char> {};

TEST_P(IgnoredKey, ChangesNothing)
{
    resetStandIn();
    fullscreen = true;
    keyboard(GetParam(), 10, 20);
    EXPECT_TRUE(standIn().calls.empty());
    EXPECT_TRUE(fullscreen);
    fullscreen = false;
}

// Enter, space, q and Q, and the codes next to Escape's.
INSTANTIATE_TEST_SUITE_P(Keys, IgnoredKey, testing::Values('\r', '\n', ' ', 'q', 'Q', 0, 26, 28, 127, 155, 255));

struct QuitCase {
    const char* name;
    bool fullscreen;
    bool gameModeActive;
    std::string expectedOut;
};

// quit() asks GLUT whether a game mode is to be left.
const std::string gameModeQuery = "glutGameModeGet(" + std::to_string(GLUT_GAME_MODE_ACTIVE) + ")\n";

class EscapeQuits : public testing::TestWithParam<QuitCase> {};

TEST_P(EscapeQuits, WithStatusOneAndTheBanner)
{
    const QuitCase& c = GetParam();
    const ChildResult child = runInChild([&] {
        resetStandIn();
        standIn().echoToStdout = true;  // shows where the game mode is left
        fullscreen = c.fullscreen;
        standIn().gameModeActive = c.gameModeActive;
        keyboard(27, 0, 0);
    });
    EXPECT_TRUE(child.exited);
    EXPECT_EQ(child.status, facts::escapeStatus);
    EXPECT_EQ(child.out, c.expectedOut);
}

INSTANTIATE_TEST_SUITE_P(Modes, EscapeQuits,
                         testing::Values(QuitCase{"Windowed", false, false, gameModeQuery + facts::banner},
                                         // The display's mode comes back before the banner is printed.
                                         QuitCase{"Fullscreen", true, true,
                                                  gameModeQuery + "glutLeaveGameMode()\n" + facts::banner},
                                         // The compositor's full screen on Xwayland: no game mode to leave.
                                         QuitCase{"FullscreenOnXwayland", true, false, gameModeQuery + facts::banner}),
                         CaseName());

}  // namespace
