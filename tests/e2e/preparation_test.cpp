// The question box made ready beside glutInit: its first frame, a process
// that can start no thread, a broken library of those it loads, and glutInit
// failing while the box is being made.

#include "case_name.h"
#include "session.h"
#include "under_test.h"

#include <poll.h>
#include <sched.h>

#include <csignal>
#include <string>
#include <vector>

using namespace std::chrono_literals;

namespace {

using Preparation = Session;

// The window of the next CreateNotify or MapNotify on the root, told the
// moment it comes in; None by the deadline.
Window next(Display* d, int type, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        while (XPending(d) > 0) {
            XEvent event;
            XNextEvent(d, &event);
            if (event.type == type) {
                return type == CreateNotify ? event.xcreatewindow.window : event.xmap.window;
            }
        }
        pollfd p{ConnectionNumber(d), POLLIN, 0};
        poll(&p, 1, 20);
    }
    return None;
}

// Puts this thread and another process's main thread on this thread's
// processor, the other one idle-scheduled, for as long as it lives. After,
// both are as before, as far as the system lets the other leave idle
// scheduling (root may; others need RLIMIT_NICE): idle-scheduled on a loaded
// machine, it would get next to no time at all.
class OneProcessor {
public:
    explicit OneProcessor(pid_t other) : other_(other)
    {
        sched_getaffinity(0, sizeof before_, &before_);
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(sched_getcpu(), &one);
        sched_setaffinity(0, sizeof one, &one);
        sched_setaffinity(other_, sizeof one, &one);
        const sched_param idle{};
        sched_setscheduler(other_, SCHED_IDLE, &idle);
    }
    ~OneProcessor()
    {
        const sched_param normal{};
        sched_setscheduler(other_, SCHED_OTHER, &normal);
        sched_setaffinity(other_, sizeof before_, &before_);
        sched_setaffinity(0, sizeof before_, &before_);
    }
    OneProcessor(const OneProcessor&) = delete;
    OneProcessor& operator=(const OneProcessor&) = delete;

private:
    pid_t other_;
    cpu_set_t before_{};
};

TEST_F(Preparation, TheFirstFrameOnScreenHasTheLabels)
{
    startServer();
    XSync(d, False);
    while (XPending(d) > 0) {
        XEvent event;
        XNextEvent(d, &event);
    }
    start(vantrelleCommand());
    const Window created = next(d, CreateNotify, 20s);
    ASSERT_NE(created, None) << program->err();
    // From the box's creation to its map, the program on this thread's
    // processor, below it: when the server tells both of the map, this
    // thread runs first and stops the program before it can read the Expose
    // that came with it. What is on screen then is what it drew with the map.
    // Idle-scheduled beside other work, the program gets little time, and
    // on two busy processors it takes the box some 20 s to come.
    Window mapped = None;
    bool labelled = false;
    {
        const OneProcessor shared(program->pid());
        mapped = next(d, MapNotify, 60s);
        program->signal(SIGSTOP);
        labelled = mapped != None && questionLabelsShown(Capture(d, geometryOnRoot(d, mapped)));
    }
    program->signal(SIGCONT);
    ASSERT_EQ(mapped, created) << program->err();
    EXPECT_EQ(windowName(d, mapped), facts::caption);
    EXPECT_TRUE(labelled) << "the box was mapped before its labels were drawn";
    waitForQuestion();
}

// The box is made for the question it was prepared for; asked another, it
// shows that one.
TEST_F(Preparation, AskedAnotherQuestionTheBoxShowsThatOne)
{
    startServer();
    XSync(d, False);
    start({ASK_QUESTION_EXECUTABLE, "Another question", "Is this the question that was asked?"});
    const Window mapped = next(d, MapNotify, 20s);
    ASSERT_NE(mapped, None) << program->err();
    EXPECT_EQ(windowName(d, mapped), "Another question");
    EXPECT_EQ(findQuestion(d), None) << "a box for the prepared question is up as well";
    ASSERT_TRUE(waitFor(d, 10s, [&] { return findQuestionButtons(d, mapped, box) && focusedWindow(d) == mapped; }))
        << program->err();
    typeKey(d, "y");
    expectAnswer("yes");
}

// Mesa's software renderer would start threads of its own; with none it
// draws on the calling one.
std::vector<std::string> withoutThreads(const XServer& server)
{
    std::vector<std::string> environment = environmentFor(server);
    environment.push_back("LD_PRELOAD=" NO_THREADS_LIBRARY);
    environment.push_back("LP_NUM_THREADS=0");
    // AddressSanitizer's runtime wants to be the first library loaded.
    for (std::string& entry : environment) {
        if (entry.rfind("ASAN_OPTIONS=", 0) == 0) {
            entry += ":verify_asan_link_order=0";
        }
    }
    return environment;
}

TEST_F(Preparation, WhereNoThreadCanStartTheBoxStillAsksAndTheProgramGoesOn)
{
    startServer();
    start(vantrelleCommand(), withoutThreads(*server));
    answerNoAndWaitForPicture();
    expectEscapeQuits();
}

// ---- Broken libraries -----------------------------------------------------

// One of the libraries the box loads, found first as a broken installation
// leaves it: a file of that name without the library's calls.
struct LibraryCase {
    const char* name;
    const char* file;
    std::vector<std::string> serverArgs;
};

class BrokenLibrary : public Preparation, public testing::WithParamInterface<LibraryCase> {
protected:
    void startWithBrokenLibrary()
    {
        startServer(GetParam().serverArgs);
        std::vector<std::string> environment = environmentFor(*server);
        environment.push_back(std::string("LD_LIBRARY_PATH=" BROKEN_LIBRARIES_DIRECTORY "/") + GetParam().file);
        start(vantrelleCommand(), environment);
    }
};

using BrokenNeededLibrary = BrokenLibrary;
using BrokenOptionalLibrary = BrokenLibrary;

TEST_P(BrokenNeededLibrary, IsSaidInOneLineAndTheProgramGoesOnAsAfterNo)
{
    startWithBrokenLibrary();
    window = waitForPictureWindow(d, 20s);
    ASSERT_NE(window, None) << program->err();
    EXPECT_EQ(findQuestion(d), None);
    movePointerInto(d, geometryOnRoot(d, window));
    expectTriangle();
    EXPECT_EQ(program->err(), "vantrelle: cannot show the question \"" + facts::caption + "\": cannot load \"" +
                                  GetParam().file + "\"\n");
    expectEscapeQuits();
}

// libXft needs libXrender as well: the box names libXrender, the one broken.
INSTANTIATE_TEST_SUITE_P(Libraries, BrokenNeededLibrary,
                         testing::Values(LibraryCase{"Xft", "libXft.so.2", {}},
                                         LibraryCase{"Xrender", "libXrender.so.1", {}},
                                         LibraryCase{"xkbcommon", "libxkbcommon.so.0", {}},
                                         LibraryCase{"FriBidi", "libfribidi.so.0", {}}),
                         CaseName());

// Without RandR's or Xinerama's library the box does as on a server without
// the extension, and asks all the same. Xinerama is asked only where RandR
// tells of no monitor.
TEST_P(BrokenOptionalLibrary, LeavesTheBoxAsking)
{
    startWithBrokenLibrary();
    waitForQuestion();
    answerNoAndWaitForPicture();
    expectEscapeQuits();
}

INSTANTIATE_TEST_SUITE_P(Libraries, BrokenOptionalLibrary,
                         testing::Values(LibraryCase{"Xrandr", "libXrandr.so.2", {}},
                                         LibraryCase{"Xinerama", "libXinerama.so.1", {"-extension", "RANDR"}}),
                         CaseName());

// freeglut ends the process from inside glutInit where the server has no
// GLX, while the box is still being made: with fontconfig's caches empty,
// its first font takes a scan of every font folder.
TEST_F(Preparation, GlutInitEndingTheProcessKeepsFreeglutsStatusAndMessage)
{
    startServer({"-extension", "GLX"});
    const ScratchDir scratch;
    std::vector<std::string> environment = environmentFor(*server);
    environment.push_back(fontconfigWithEmptyCaches(scratch));
    start(vantrelleCommand(), environment);
    ASSERT_TRUE(program->waitForExit(20s)) << "still running without GLX";
    EXPECT_TRUE(program->exitedNormally()) << "ended by signal " << program->termSignal();
    EXPECT_EQ(program->exitStatus(), 1);
    EXPECT_EQ(program->err(), "freeglut (" VANTRELLE_EXECUTABLE "): OpenGL GLX extension not supported by display '" +
                                  server->name() + "'\n");
    EXPECT_EQ(program->out(), "");
}

}  // namespace
