// The shared steps and checks of the end-to-end tests.
#include "session.h"

#include <unistd.h>

#include <algorithm>
#include <regex>

using namespace std::chrono_literals;

namespace {

// Three driver lines as the driver gives them, then the key help.
const std::regex report(facts::reportPattern);

}  // namespace

// A plain substring search for each sign: standard error need not be empty, and text that holds
// none of the signs passes.
void expectQuietStderr(const std::string& err)
{
    for (const char* sign : {"freeglut (", "X Error", "X connection", "GL error", "Sanitizer", "runtime error"}) {
        EXPECT_EQ(err.find(sign), std::string::npos) << err;
    }
}

void Session::TearDown()
{
    // The clients end before the server they are connected to; the other way round they would lose
    // their X connection. Doing it here, not in the destructor, lets a derived fixture release
    // what the program used after calling this.
    program.reset();
    windowManager.reset();
    server.reset();
}

void Session::startServer(const std::vector<std::string>& extraArgs)
{
    startServer(XServer::Kind::xvfb, extraArgs);
}

void Session::startServer(XServer::Kind kind, const std::vector<std::string>& extraArgs)
{
    server = std::make_unique<XServer>(kind, extraArgs);
    const bool xorg = kind != XServer::Kind::xvfb && !XServer::isCompositor(kind);
    // Only a user who is not root is excused: as root the same failure goes on to the assertion
    // below and fails the test, as an Xvfb that does not start does.
    if (xorg && !server->failure().empty() && geteuid() != 0) {
        GTEST_SKIP() << "Xorg refuses a private configuration to a user without a console: " << server->failure();
    }
    if (XServer::isCompositor(kind) && !server->failure().empty()) {
        std::string why = server->failure();
        std::replace(why.begin(), why.end(), '\n', ' ');
        GTEST_SKIP() << "the compositor cannot start on this machine: " << why;
    }
    ASSERT_EQ(server->failure(), "");
    d = server->display();
}

void Session::startWindowManager(WindowManager which)
{
    std::string failure;
    windowManager = which == WindowManager::openbox ? startOpenbox(*server, failure) : startXfwm4(*server, failure);
    ASSERT_EQ(failure, "");
}

void Session::start(const std::vector<std::string>& command, const std::vector<std::string>& environment)
{
    // An empty environment stands for the default, so a caller cannot start the program with no
    // variables at all.
    program = std::make_unique<Program>(command, environment.empty() ? environmentFor(*server) : environment);
}

void Session::waitForQuestion()
{
    // The :: is needed: inside the class this member hides the free function of the same name, and
    // the call would not find it.
    ASSERT_TRUE(::waitForQuestion(d, 20s, box)) << "no question box drawn; stderr: " << program->err();
}

void Session::startAndWaitForQuestion(const std::vector<std::string>& command)
{
    start(command);
    waitForQuestion();
}

void Session::answer(const char* key)
{
    movePointer(d, 2, 2);
    typeKey(d, key);
}

void Session::answerAndWaitForPicture(const std::function<void()>& giveAnswer)
{
    waitForQuestion();
    giveAnswer();
    // Kept in the fixture because expectTriangle and resize work on it, so those need this step
    // first.
    window = waitForPictureWindow(d, 20s);
    ASSERT_NE(window, None) << program->err();
    movePointerInto(d, geometryOnRoot(d, window));
    expectTriangle();
}

void Session::answerNoAndWaitForPicture()
{
    answerAndWaitForPicture([&] { answer("n"); });
}

void Session::expectAnswer(const char* expected)
{
    ASSERT_TRUE(program->waitForExit(10s)) << "the box is still waiting";
    EXPECT_TRUE(program->exitedNormally());
    // The whole output is compared: for "no" it must be exactly "no\n", and one more line fails.
    EXPECT_EQ(program->out(), std::string(expected) + "\n");
}

void Session::expectTriangle()
{
    EXPECT_EQ(waitForTriangle(d, window, 10s), "");
}

void Session::resize(int width, int height)
{
    XResizeWindow(d, window, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XSync(d, False);
    // XSync only brings the request to the server; a window manager may grant it later, so the
    // size is polled.
    ASSERT_TRUE(waitFor(d, 10s, [&] {
        const Rect r = geometryOnRoot(d, window);
        return r.width == width && r.height == height;
    }));
}

// Works by laying a white window over exactly the captured area and destroying it, which makes the
// program redraw what was hidden. The capture's area is taken in root coordinates, since the cover
// is a child of the root.
void Session::expectSamePictureAfterRedraw(const Capture& before)
{
    const Rect where = before.area();
    XSetWindowAttributes attributes{};
    // Keeps a window manager from framing or moving the cover, which would leave part of the
    // picture uncovered.
    attributes.override_redirect = True;
    attributes.background_pixel = WhitePixel(d, DefaultScreen(d));
    const Window cover = XCreateWindow(d, DefaultRootWindow(d), where.x, where.y, static_cast<unsigned>(where.width),
                                       static_cast<unsigned>(where.height), 0, CopyFromParent, InputOutput,
                                       CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
    XMapRaised(d, cover);
    XSync(d, False);
    // Without this wait the last comparison could match the old picture before it was ever
    // covered.
    ASSERT_TRUE(waitFor(d, 10s, [&] { return Capture(d, where).at(1, 1) == Rgb{255, 255, 255}; }));
    XDestroyWindow(d, cover);
    XSync(d, False);
    EXPECT_TRUE(waitFor(d, 10s, [&] { return Capture(d, where) == before; })) << "the picture changed";
}

void Session::expectEscapeQuits()
{
    typeKey(d, "Escape");
    // A fatal failure inside the helper returns only from the helper; the macro ends this check
    // too, so the output is read only once the program has ended.
    ASSERT_NO_FATAL_FAILURE(expectExitStatus(facts::escapeStatus, "Escape"));
    const std::string out = console();
    // Guards the unsigned subtraction below, which would wrap round for an output shorter than the
    // banner.
    ASSERT_GE(out.size(), facts::banner.size()) << out;
    // Split from the end: with 100 characters out and a banner of 20, the first 80 must be the
    // report and the rest the banner.
    const std::string head = out.substr(0, out.size() - facts::banner.size());
    EXPECT_TRUE(std::regex_match(head, report)) << out;
    EXPECT_EQ(out.substr(head.size()), facts::banner);
    expectQuietStderr(diagnostics());
}

void Session::expectExitStatus(int status, const std::string& after)
{
    ASSERT_TRUE(program->waitForExit(10s)) << "still running after " << after;
    EXPECT_TRUE(program->exitedNormally()) << "ended by signal " << program->termSignal();
    EXPECT_EQ(program->exitStatus(), status);
}

void Session::expectOnlyTheReport()
{
    // regex_match has to consume the whole text, so anything after the report that the pattern
    // does not cover fails. It does not wait: it judges what has been written so far.
    EXPECT_TRUE(std::regex_match(console(), report)) << console();
}
