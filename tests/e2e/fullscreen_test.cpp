// The full-screen path on a server that can switch modes: Xorg with the dummy
// video driver, with and without a window manager.
// The fixture first: gtest comes before Xlib, whose macros (None, Bool) clash with its names.
#include "session.h"

#include "case_name.h"
#include "modes.h"
#include "under_test.h"

using namespace std::chrono_literals;

namespace {

const DisplayMode desktopMode{1024, 768};
const DisplayMode gameMode{facts::gameMode.width, facts::gameMode.height};

struct ManagerCase {
    const char* name;
    bool withWindowManager;
};

class Fullscreen : public Session, public testing::WithParamInterface<ManagerCase> {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startServer(XServer::Kind::xorgDummy));
        if (IsSkipped()) {
            return;
        }
        ASSERT_EQ(currentMode(d), desktopMode);
        if (GetParam().withWindowManager) {
            startWindowManager();
        }
    }

    // Starts the program, answers Yes, and waits for the switched mode to
    // show the whole triangle in its top-left corner.
    void enterFullscreen()
    {
        start(vantrelleCommand());
        waitForQuestion();
        answer("y");
        ASSERT_TRUE(waitFor(d, 20s, [&] { return currentMode(d) == gameMode; }))
            << "mode is " << currentMode(d) << "; stderr: " << program->err();
        EXPECT_EQ(waitForTriangle(d, facts::gameMode, 10s), "");
    }
};

TEST_P(Fullscreen, YesSwitchesTo640x480ShowsTheWholeTriangleAndEscapeRestores)
{
    enterFullscreen();
    EXPECT_FALSE(anyWindowNamed(d, facts::windowTitle));
    expectEscapeQuits();
    EXPECT_EQ(currentMode(d), desktopMode);
}

// No window manager can close the game-mode window: freeglut makes it
// override-redirect and holds the keyboard and pointer. A delete request sent
// to it by hand gives the mode back and ends the program without the banner
// (the game mode's guard tests look at that end in full).
TEST_P(Fullscreen, TheGameModeWindowIsBeyondTheWindowManager)
{
    enterFullscreen();
    const Window game = findWindow(d, "FREEGLUT");
    ASSERT_NE(game, None);
    XWindowAttributes attributes{};
    ASSERT_NE(XGetWindowAttributes(d, game, &attributes), 0);
    EXPECT_TRUE(attributes.override_redirect);

    sendDeleteWindow(d, game);
    ASSERT_TRUE(program->waitForExit(10s));
    EXPECT_EQ(currentMode(d), desktopMode);
    EXPECT_EQ(program->out().find(facts::banner), std::string::npos) << program->out();
}

INSTANTIATE_TEST_SUITE_P(Desktops, Fullscreen,
                         testing::Values(ManagerCase{"NoWindowManager", false}, ManagerCase{"Openbox", true}),
                         CaseName());

}  // namespace
