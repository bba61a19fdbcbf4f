// The program as an X11 client of a Wayland desktop: Xwayland under weston,
// whose output is shown on a private Xvfb.
#include "session.h"
#include "under_test.h"

using namespace std::chrono_literals;

namespace {

class UnderXwayland : public Session {
protected:
    void SetUp() override
    {
        server = std::make_unique<XServer>(XServer::Kind::xwayland);
        ASSERT_EQ(server->failure(), "");
        d = server->display();
    }

    Window focused() const
    {
        Window focus = None;
        int revertTo = 0;
        XGetInputFocus(d, &focus, &revertTo);
        return focus;
    }

    // What weston shows of the window; empty when the picture is right.
    std::string pictureProblem() const
    {
        const Capture shown(server->screenDisplay(), geometryOnRoot(d, window));
        return shown.at(0, 0).r < 0 ? "nothing captured" : triangleProblem(shown);
    }
};

// Xwayland's root window holds no picture, so the box is found by its
// caption and the triangle is looked for in weston's output.
TEST_F(UnderXwayland, NoWithTheBoxFocusedGivesTheTitledWindowWithTheTriangleAndEscapeEndsWithStatus1)
{
    start(vantrelleCommand());
    Window question = None;
    ASSERT_TRUE(waitFor(d, 20s,
                        [&] {
                            question = findWindow(d, "Start FullScreen?");
                            return question != None && focused() == question;
                        }))
        << "no focused question box; stderr: " << program->err();
    typeKey(d, "n");
    ASSERT_TRUE(waitFor(d, 20s, [&] { return (window = findWindow(d, windowTitle)) != None; })) << program->err();
    const Rect r = geometryOnRoot(d, window);
    EXPECT_EQ(r.width, 350);
    EXPECT_EQ(r.height, 350);
    std::string problem;
    EXPECT_TRUE(waitFor(d, 10s, [&] { return (problem = pictureProblem()).empty(); })) << problem;
    ASSERT_TRUE(waitFor(d, 10s, [&] { return focused() == window; })) << "the picture does not have the keyboard";
    expectEscapeQuits();
    EXPECT_TRUE(server->running()) << "weston went away";
}

}  // namespace
