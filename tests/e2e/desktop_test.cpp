// The program as a desktop meets it: started with standard streams closed.
#include "case_name.h"
#include "session.h"
#include "under_test.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>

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
    ASSERT_TRUE(program->waitForExit(10s)) << "still running after Escape";
    EXPECT_TRUE(program->exitedNormally()) << "ended by signal " << program->termSignal();
    EXPECT_EQ(program->exitStatus(), 1);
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

}  // namespace
