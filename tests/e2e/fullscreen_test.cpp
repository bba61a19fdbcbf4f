// The full-screen path on a server that can switch modes: Xorg with the dummy
// video driver, with and without a window manager.

// gtest comes before Xlib, whose macros (None, Bool) clash with its names.
#include <gtest/gtest.h>

#include "case_name.h"
#include "drive.h"
#include "modes.h"
#include "under_test.h"

#include <unistd.h>

#include <algorithm>
#include <memory>

namespace {

// Any window with the title, mapped or not.
bool titledWindowExists(Display* d, const std::string& title)
{
    const std::vector<Window> windows = allWindows(d);
    return std::any_of(windows.begin(), windows.end(), [&](Window w) { return windowName(d, w) == title; });
}

struct ManagerCase {
    const char* name;
    bool withWindowManager;
};

class Fullscreen : public testing::TestWithParam<ManagerCase> {
protected:
    void SetUp() override
    {
        server = std::make_unique<XServer>(XServer::Kind::xorgDummy);
        if (!server->failure().empty() && geteuid() != 0) {
            GTEST_SKIP() << "Xorg refuses a private configuration to a user without a console: " << server->failure();
        }
        ASSERT_EQ(server->failure(), "");
        d = server->display();
        ASSERT_EQ(currentMode(d), (DisplayMode{1024, 768}));
        if (GetParam().withWindowManager) {
            std::string failure;
            windowManager = startOpenbox(*server, failure);
            ASSERT_EQ(failure, "");
        }
    }

    void TearDown() override
    {
        program.reset();
        windowManager.reset();
        server.reset();
    }

    // Starts the program, answers Yes, and waits for the switched mode to
    // show the whole triangle in its top-left 640x480.
    void enterFullscreen()
    {
        program = std::make_unique<Program>(vantrelleCommand(), environmentFor(*server));
        ASSERT_EQ(answerYesAndWaitForGameMode(d, *program), "");
    }

    std::unique_ptr<XServer> server;
    Display* d = nullptr;
    std::unique_ptr<Program> windowManager;
    std::unique_ptr<Program> program;
};

TEST_P(Fullscreen, YesSwitchesTo640x480ShowsTheWholeTriangleAndEscapeRestores)
{
    enterFullscreen();
    EXPECT_FALSE(titledWindowExists(d, "Example Vantrelle (Oskerand Maudrin)"));

    typeKey(d, "Escape");
    ASSERT_TRUE(program->waitForExit(10s)) << "still running after Escape";
    EXPECT_TRUE(program->exitedNormally()) << "ended by signal " << program->termSignal();
    EXPECT_EQ(program->exitStatus(), 1);
    EXPECT_EQ(currentMode(d), (DisplayMode{1024, 768}));
    const std::string out = program->out();
    EXPECT_NE(out.find("\nTouches :\n\tESC - Quitter\n\nAuteur: Maudrin Oskerand\n"), std::string::npos) << out;
    const std::string err = program->err();
    for (const char* sign : {"freeglut (", "X Error", "X connection", "GL error", "Sanitizer", "runtime error"}) {
        EXPECT_EQ(err.find(sign), std::string::npos) << err;
    }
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
    EXPECT_EQ(currentMode(d), (DisplayMode{1024, 768}));
    EXPECT_EQ(program->out().find("Auteur"), std::string::npos) << program->out();
}

INSTANTIATE_TEST_SUITE_P(Desktops, Fullscreen,
                         testing::Values(ManagerCase{"NoWindowManager", false}, ManagerCase{"Openbox", true}),
                         CaseName());

}  // namespace
