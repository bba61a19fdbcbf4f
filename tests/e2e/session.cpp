// The shared steps and checks of the end-to-end tests.
#include "session.h"

using namespace std::chrono_literals;

const char* const windowTitle = "Example Vantrelle (Oskerand Maudrin)";
const char* const banner = "\nAuteur: Maudrin Oskerand\nhttps://oskerand-maudrin.example/\n";
const std::regex report("[^\n]+\n[^\n]+\n[^\n]+\n\nTouches :\n\tESC - Quitter\n");

void expectQuietStderr(const std::string& err)
{
    for (const char* sign : {"freeglut (", "X Error", "X connection", "GL error", "Sanitizer", "runtime error"}) {
        EXPECT_EQ(err.find(sign), std::string::npos) << err;
    }
}

void Session::TearDown()
{
    program.reset();
    windowManager.reset();
    server.reset();
}

void Session::startServer(const std::vector<std::string>& extraArgs)
{
    server = std::make_unique<XServer>(XServer::Kind::xvfb, extraArgs);
    ASSERT_EQ(server->failure(), "");
    d = server->display();
}

void Session::startWindowManager()
{
    std::string failure;
    windowManager = startOpenbox(*server, failure);
    ASSERT_EQ(failure, "");
}

void Session::start(const std::vector<std::string>& command, const std::vector<std::string>& environment)
{
    program = std::make_unique<Program>(command, environment.empty() ? environmentFor(*server) : environment);
}

void Session::waitForQuestion()
{
    ASSERT_TRUE(waitFor(d, 20s,
                        [&] {
                            const Window w = findWindow(d, "Start FullScreen?");
                            return w != None && findQuestionButtons(d, w, box);
                        }))
        << "no question box drawn; stderr: " << program->err();
}

void Session::answerAndWaitForPicture(const std::function<void()>& answer)
{
    waitForQuestion();
    answer();
    ASSERT_TRUE(waitFor(d, 20s, [&] { return (window = findWindow(d, windowTitle)) != None; })) << program->err();
    const Rect where = geometryOnRoot(d, window);
    movePointer(d, where.x + 5, where.y + 5);
    expectTriangle();
}

void Session::answerNoAndWaitForPicture()
{
    answerAndWaitForPicture([&] {
        movePointer(d, 2, 2);
        typeKey(d, "n");
    });
}

void Session::expectTriangle()
{
    std::string problem;
    EXPECT_TRUE(waitFor(d, 10s, [&] {
        problem = triangleProblem(Capture(d, geometryOnRoot(d, window)));
        return problem.empty();
    })) << problem;
}

void Session::resize(int width, int height)
{
    XResizeWindow(d, window, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XSync(d, False);
    ASSERT_TRUE(waitFor(d, 10s, [&] {
        const Rect r = geometryOnRoot(d, window);
        return r.width == width && r.height == height;
    }));
}

void Session::expectSamePictureAfterRedraw(const Capture& before)
{
    const Rect where = before.area();
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.background_pixel = WhitePixel(d, DefaultScreen(d));
    const Window cover = XCreateWindow(d, DefaultRootWindow(d), where.x, where.y, static_cast<unsigned>(where.width),
                                       static_cast<unsigned>(where.height), 0, CopyFromParent, InputOutput,
                                       CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
    XMapRaised(d, cover);
    XSync(d, False);
    ASSERT_TRUE(waitFor(d, 10s, [&] { return Capture(d, where).at(1, 1) == Rgb{255, 255, 255}; }));
    XDestroyWindow(d, cover);
    XSync(d, False);
    EXPECT_TRUE(waitFor(d, 10s, [&] { return Capture(d, where) == before; })) << "the picture changed";
}

void Session::expectEscapeQuits()
{
    typeKey(d, "Escape");
    ASSERT_TRUE(program->waitForExit(10s)) << "still running after Escape";
    EXPECT_TRUE(program->exitedNormally()) << "ended by signal " << program->termSignal();
    EXPECT_EQ(program->exitStatus(), 1);
    const std::string out = console();
    const std::string tail = banner;
    ASSERT_GE(out.size(), tail.size()) << out;
    const std::string head = out.substr(0, out.size() - tail.size());
    EXPECT_TRUE(std::regex_match(head, report)) << out;
    EXPECT_EQ(out.substr(head.size()), tail);
    expectQuietStderr(diagnostics());
}
