// The full-screen path on a server that can switch modes: Xorg with the dummy
// video driver, with and without a window manager.
#include "case_name.h"
#include "session.h"
#include "under_test.h"

#include <X11/extensions/xf86vmode.h>

using namespace std::chrono_literals;

namespace {

struct Mode {
    int width = 0;
    int height = 0;
    bool operator==(const Mode& o) const { return width == o.width && height == o.height; }
};

std::ostream& operator<<(std::ostream& out, const Mode& m)
{
    return out << m.width << "x" << m.height;
}

Mode currentMode(Display* d)
{
    int dotClock = 0;
    XF86VidModeModeLine line{};
    if (!XF86VidModeGetModeLine(d, DefaultScreen(d), &dotClock, &line)) {
        return {};
    }
    if (line.privsize > 0) {
        XFree(line.c_private);
    }
    return {line.hdisplay, line.vdisplay};
}

const Mode desktopMode{1024, 768};
const Mode gameMode{facts::gameMode.width, facts::gameMode.height};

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
// to it by hand has freeglut give the mode back; freeglut 3.4 then aborts in
// its own clean-up (it frees that window twice), so only the mode and the
// missing banner are asserted here.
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
