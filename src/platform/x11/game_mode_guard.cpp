// The game mode's guard on X11: a watcher process that gives the display its
// mode back when the program ends without doing so, and stop signals kept
// from freezing a switched, grabbed desktop.
#include <X11/Xlib.h>
#include <X11/extensions/xf86vmode.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "platform/platform.h"

namespace {

// What makes two mode lines the same mode: the dot clock and every timing,
// since the server may offer modes that share a size but not a timing.
using Timing = std::array<long, 11>;

// For the mode line of the present mode and the mode infos of the list alike.
template <typename Line>
Timing timingOf(long dotClock, const Line& line)
{
    return {dotClock,      line.hdisplay,   line.hsyncstart, line.hsyncend, line.htotal, line.hskew,
            line.vdisplay, line.vsyncstart, line.vsyncend,   line.vtotal,   line.flags};
}

// The mode that the display shows, and which part of the screen.
struct DisplayState {
    Timing timing;
    int viewportX = 0;
    int viewportY = 0;
};

bool readState(Display* display, DisplayState& state)
{
    const int screen = DefaultScreen(display);
    int dotClock = 0;
    XF86VidModeModeLine line{};
    if (XF86VidModeGetModeLine(display, screen, &dotClock, &line) == 0) {
        return false;
    }
    if (line.privsize > 0) {
        XFree(line.c_private);
    }
    state.timing = timingOf(dotClock, line);
    return XF86VidModeGetViewPort(display, screen, &state.viewportX, &state.viewportY) != 0;
}

// Switches back to the saved mode unless the program has done so itself.
void restore(Display* display, const DisplayState& saved)
{
    DisplayState now;
    if (readState(display, now) && now.timing == saved.timing) {
        return;
    }
    const int screen = DefaultScreen(display);
    int count = 0;
    XF86VidModeModeInfo** modes = nullptr;
    if (XF86VidModeGetAllModeLines(display, screen, &count, &modes) == 0) {
        return;
    }
    XF86VidModeModeInfo** const end = modes + count;
    XF86VidModeModeInfo** const mode = std::find_if(
        modes, end, [&](const XF86VidModeModeInfo* m) { return timingOf(m->dotclock, *m) == saved.timing; });
    if (mode != end) {
        XF86VidModeSwitchToMode(display, screen, *mode);
        XF86VidModeSetViewPort(display, screen, saved.viewportX, saved.viewportY);
    } else {
        std::fprintf(stderr, "vantrelle: cannot give the display its mode back: the server no longer offers it\n");
    }
    XFree(static_cast<void*>(modes));
}

void warnUnguarded(const char* what, const char* why)
{
    std::fprintf(stderr,
                 "vantrelle: warning: the full-screen mode is not guarded (%s: %s); should the program be killed, "
                 "`xrandr -s 0` gives the display its mode back\n",
                 what, why);
}

// The watcher acts on results, not through Xlib's default handlers, which
// would call exit() and with it the program's exit handlers, freeglut's
// clean-up among them.
int ignoreError(Display* /*display*/, XErrorEvent* /*event*/)
{
    return 0;
}

[[noreturn]] int endQuietly(Display* /*display*/)
{
    _exit(0);  // the server is gone, and the mode with it
}

// All that the watcher inherits but its two pipes and standard error belongs
// to the program: its X connection above all, which Xlib must not touch from
// here, so the descriptors are closed, not their Displays. Input and output
// are held on /dev/null, so that no connection of the watcher's takes their
// numbers.
void closeInheritedDescriptors(int keep1, int keep2)
{
    const auto low = static_cast<unsigned>(std::min(keep1, keep2));
    const auto high = static_cast<unsigned>(std::max(keep1, keep2));
    close_range(STDERR_FILENO + 1, low - 1, 0);  // each range may be empty, which close_range refuses
    close_range(low + 1, high - 1, 0);
    close_range(high + 1, ~0U, 0);
    const int null = open("/dev/null", O_RDWR);
    dup2(null, STDIN_FILENO);
    dup2(null, STDOUT_FILENO);
    close(null);
}

// read() of one byte, again where a signal interrupts it; 0 at end of file.
ssize_t readByte(int fd, char& byte)
{
    ssize_t n = 0;
    while ((n = read(fd, &byte, 1)) < 0 && errno == EINTR) {
    }
    return n;
}

// The watcher's life: it reads the mode while the program waits, says so
// with one byte, and waits for the end of the lifeline, whose one writer is
// the program. A session of its own keeps a signal to the program's process
// group or terminal away from it, and a kill of every process of the
// program's name (`pkill vantrelle`) must not end it before the program: it
// ends when the program has, so it ignores the signals that ask politely.
[[noreturn]] void watch(int lifeline, int ready)
{
    setsid();
    for (const int polite : {SIGHUP, SIGINT, SIGQUIT, SIGTERM}) {
        std::signal(polite, SIG_IGN);
    }
    closeInheritedDescriptors(lifeline, ready);
    XSetErrorHandler(ignoreError);
    XSetIOErrorHandler(endQuietly);
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        warnUnguarded("cannot open display", XDisplayName(nullptr));
        _exit(1);
    }
    int eventBase = 0;
    int errorBase = 0;
    DisplayState saved;
    if (XF86VidModeQueryExtension(display, &eventBase, &errorBase) == 0 || !readState(display, saved)) {
        _exit(1);  // without XF86VidMode freeglut cannot switch the mode either
    }
    const char byte = 1;
    if (write(ready, &byte, 1) != 1) {
        _exit(1);
    }
    close(ready);

    char ignored = 0;
    while (readByte(lifeline, ignored) > 0) {
    }
    restore(display, saved);
    XCloseDisplay(display);
    _exit(0);
}

// Forks the watcher and waits until it has read the mode. Both pipes are
// close-on-exec, and the lifeline's write end stays open in the program
// until it ends, however it ends.
void startWatcher()
{
    int lifeline[2];
    int ready[2];
    if (pipe2(lifeline, O_CLOEXEC) != 0) {
        warnUnguarded("pipe", std::strerror(errno));
        return;
    }
    if (pipe2(ready, O_CLOEXEC) != 0) {
        warnUnguarded("pipe", std::strerror(errno));
        close(lifeline[0]);
        close(lifeline[1]);
        return;
    }
    const pid_t watcher = fork();
    if (watcher == 0) {
        watch(lifeline[0], ready[1]);
    }
    const int forkError = errno;
    close(lifeline[0]);
    close(ready[1]);
    char byte = 0;
    if (watcher == -1) {
        warnUnguarded("fork", std::strerror(forkError));
        close(lifeline[1]);
    } else if (readByte(ready[0], byte) != 1) {
        waitpid(watcher, nullptr, 0);  // it has said why, where there was something to say
        close(lifeline[1]);
    }
    close(ready[0]);
}

}  // namespace

void guardGameMode()
{
    // A stopped program would hold the switched display and its grabs until
    // someone continued it. The grabbed keyboard keeps Control-Z from the
    // terminal, but a stop sent from outside, or a write to the terminal from
    // the background under `stty tostop`, would still freeze the desktop.
    std::signal(SIGTSTP, SIG_IGN);
    std::signal(SIGTTIN, SIG_IGN);
    std::signal(SIGTTOU, SIG_IGN);
    startWatcher();
}
