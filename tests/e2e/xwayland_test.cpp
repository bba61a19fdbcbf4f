// The program as an X11 client of a Wayland desktop: Xwayland under weston,
// whose output is shown on a private Xvfb.
#include "session.h"
#include "under_test.h"

using namespace std::chrono_literals;

namespace {

class UnderXwayland : public Session {
protected:
    void SetUp() override { startServer(XServer::Kind::xwayland); }
};

// Xwayland's root window holds no picture, so the box is found by its
// caption and the triangle is looked for in weston's output.
TEST_F(UnderXwayland, NoWithTheBoxFocusedGivesTheTitledWindowWithTheTriangleAndEscapeEndsWithStatus1)
{
    start(vantrelleCommand());
    ASSERT_TRUE(waitFor(d, 20s,
                        [&] {
                            const Window question = findQuestion(d);
                            return question != None && focusedWindow(d) == question;
                        }))
        << "no focused question box; stderr: " << program->err();
    typeKey(d, "n");
    window = waitForPictureWindow(d, 20s);
    ASSERT_NE(window, None) << program->err();
    const Rect r = geometryOnRoot(d, window);
    EXPECT_EQ(r.width, facts::window.width);
    EXPECT_EQ(r.height, facts::window.height);
    EXPECT_EQ(waitForTriangle(d, window, 10s, server->screenDisplay()), "");
    ASSERT_TRUE(waitFor(d, 10s, [&] { return focusedWindow(d) == window; }))
        << "the picture does not have the keyboard";
    expectEscapeQuits();
    EXPECT_TRUE(server->running()) << "weston went away";
}

}  // namespace
