// The program as a desktop meets it: started with standard streams closed,
// its picture window's class, by which task bars match it to its desktop
// entry and group it with the question, and on a second X screen.
#include "case_name.h"
#include "session.h"
#include "under_test.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <utility>

namespace {

class DesktopIntegration : public Session {
protected:
    void SetUp() override { startServer(); }
};

struct ClosedStreamsCase {
    const char* name;
    std::vector<int> closed;
};

class ClosedStreams : public DesktopIntegration, public testing::WithParamInterface<ClosedStreamsCase> {
protected:
    bool closed(int fd) const
    {
        const std::vector<int>& c = GetParam().closed;
        return std::find(c.begin(), c.end(), fd) != c.end();
    }
};

// A closed descriptor would be taken by the first X connection: the report
// written into it stalls the program with a black window, and anything
// written to standard error or read from standard input would go to the
// server too. Each one closed must be held on /dev/null instead.
TEST_P(ClosedStreams, StillGiveTheDrawnWindowAndEscapeEndsWithStatus1)
{
    program = std::make_unique<Program>(vantrelleCommand(), environmentFor(*server), GetParam().closed);
    answerNoAndWaitForPicture();
    for (int fd : GetParam().closed) {
        const std::string link = "/proc/" + std::to_string(program->pid()) + "/fd/" + std::to_string(fd);
        std::error_code error;
        EXPECT_EQ(std::filesystem::read_symlink(link, error).string(), "/dev/null") << "descriptor " << fd;
    }
    if (!closed(STDOUT_FILENO)) {
        expectEscapeQuits();
        return;
    }
    typeKey(d, "Escape");
    ASSERT_NO_FATAL_FAILURE(expectExitStatus(facts::escapeStatus, "Escape"));
    if (!closed(STDERR_FILENO)) {
        expectQuietStderr(program->err());
    }
}

INSTANTIATE_TEST_SUITE_P(Started, ClosedStreams,
                         testing::Values(ClosedStreamsCase{"WithStdoutClosed", {STDOUT_FILENO}},
                                         ClosedStreamsCase{"WithStderrClosed", {STDERR_FILENO}},
                                         ClosedStreamsCase{"WithStdinClosed", {STDIN_FILENO}},
                                         ClosedStreamsCase{"WithAllThreeClosed",
                                                           {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}}),
                         CaseName());

TEST_F(DesktopIntegration, ThePictureWindowHasTheQuestionsClass)
{
    start(vantrelleCommand());
    waitForQuestion();
    const auto boxClass = windowClass(d, box.window);
    answerNoAndWaitForPicture();
    const std::pair<std::string, std::string> expected{facts::resourceName, facts::resourceClass};
    EXPECT_EQ(windowClass(d, window), expected);
    EXPECT_EQ(windowClass(d, window), boxClass);
    expectEscapeQuits();
}

// A server with a second screen, and the test's view of it: d is a
// connection whose default screen is the second one, so finding, probing and
// input all happen there.
class SecondScreen : public Session {
protected:
    void SetUp() override
    {
        startServer({"-screen", "1", "800x600x24"});
        screenName = server->name() + ".1";
        d = XOpenDisplay(screenName.c_str());
        ASSERT_NE(d, nullptr) << "cannot connect to " << screenName;
        // Wakes the waits when a window comes or changes there.
        XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
        // The user's pointer is on that screen; XTEST's motion moves it
        // within a screen, not across.
        XWarpPointer(d, None, DefaultRootWindow(d), 0, 0, 0, 0, 400, 300);
        XSync(d, False);
    }

    void TearDown() override
    {
        program.reset();
        if (d != nullptr && d != server->display()) {
            XCloseDisplay(d);
        }
        Session::TearDown();
    }

    std::string screenName;
};

// Both the question box's own connection and GLUT's must take the screen
// that DISPLAY names, and the box must centre itself on that screen's
// monitor, not on the first screen's.
TEST_F(SecondScreen, GetsTheQuestionCentredThereAndThePicture)
{
    std::vector<std::string> environment = environmentWithoutDisplay();
    environment.push_back("DISPLAY=" + screenName);
    start(vantrelleCommand(), environment);
    waitForQuestion();
    const Rect where = geometryOnRoot(d, box.window);
    EXPECT_NEAR(where.x, (800 - where.width) / 2, 1);
    EXPECT_NEAR(where.y, (600 - where.height) / 2, 1);
    answerNoAndWaitForPicture();
    EXPECT_EQ(geometryOnRoot(d, window).width, facts::window.width);
    expectEscapeQuits();
}

}  // namespace
