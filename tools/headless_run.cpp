// Shows the program working on a machine without a display: runs it on a
// private Xvfb, answers No as a user would, saves a screenshot of the first
// frame, presses Escape and reports what the program printed.
#include <cstdio>
#include <memory>
#include <string>

#include "drive.h"

using namespace std::chrono_literals;

namespace {

// Returns the exit status 1, so main can report and leave in one statement; wrong usage gives 2
// instead.
int fail(const std::string& reason)
{
    std::fprintf(stderr, "headless run failed: %s\n", reason.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s VANTRELLE SCREENSHOT.png\n", argv[0]);
        return 2;
    }
    const std::string executable = argv[1];
    const std::string screenshot = argv[2];

    std::printf("No display found: running vantrelle on a private virtual X server (Xvfb).\n");
    // Piped output is buffered, so without the flush this line could come after a failure message
    // on stderr.
    std::fflush(stdout);
    XServer server(XServer::Kind::xvfb);
    if (!server.failure().empty()) {
        return fail(server.failure());
    }
    Display* d = server.display();
    // Declared after the server and so destroyed before it, while its display still exists.
    Program program({executable}, environmentFor(server));

    QuestionButtons box;
    if (!waitForQuestion(d, 20s, box)) {
        return fail("the question box did not appear; the program said: " + program.err());
    }
    std::printf("Answering No in the question box.\n");
    typeKey(d, "n");

    const Window window = waitForPictureWindow(d, 20s);
    // An empty problem means the triangle is there. Without a window the wait is skipped, as there
    // is nothing to watch.
    const std::string problem = window == None ? "no window" : waitForTriangle(d, window, 20s);
    if (!problem.empty()) {
        return fail("the triangle was not drawn (" + problem + "); the program said: " + program.err());
    }
    // The capture needs root coordinates, and has to happen before Escape ends the program and its
    // window.
    const Rect where = geometryOnRoot(d, window);
    if (!writePng(Capture(d, where), screenshot)) {
        return fail("cannot write " + screenshot);
    }
    std::printf("Screenshot of the first frame: %s\n", screenshot.c_str());

    // No window manager is started here, and an X server's initial focus follows the pointer, so
    // the pointer goes into the window before the key is typed.
    movePointerInto(d, where);
    typeKey(d, "Escape");
    if (!program.waitForExit(10s)) {
        return fail("the program did not end after Escape");
    }
    std::printf("Pressed Escape. The program printed:\n%s%s", program.out().c_str(), program.err().c_str());
    // Checked before the exit status, which means something only for a program that was not ended
    // by a signal.
    if (!program.exitedNormally()) {
        return fail("the program ended by signal " + std::to_string(program.termSignal()));
    }
    std::printf("Exit status: %d (the program's status after Escape is %d)\n", program.exitStatus(),
                facts::escapeStatus);
    // Success is the program's own Escape status, turned into 0 here; another status, even 0 where
    // that differs, makes the run fail.
    return program.exitStatus() == facts::escapeStatus ? 0 : fail("unexpected exit status");
}
