// X servers started on a display of their own choosing (Xwayland on its compositor's), connected to, and stopped.
#include "server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "process.h"
#include "program.h"
#include "xorg_dummy.h"

using namespace std::chrono_literals;

namespace {

// Windows vanish between a query and the next request; such errors are
// part of watching a live server.
int tolerateXError(Display* /*display*/, XErrorEvent* /*event*/)
{
    // Xlib's default handler prints the error and ends the process; returning from this one lets
    // the run go on, and Xlib ignores the value.
    return 0;
}

std::vector<std::string> serverCommand(XServer::Kind kind, const std::string& scratch, int displayFd)
{
    if (kind == XServer::Kind::xvfb) {
        // With -noreset the server keeps its state when its last client disconnects, instead of
        // starting afresh.
        return {"Xvfb", "-displayfd", std::to_string(displayFd), "-screen", "0", "1024x768x24", "-nolisten",
                "tcp",  "-noreset"};
    }
    return xorgDummyCommand(kind, scratch, displayFd);
}

// The display number the server writes to the -displayfd pipe when ready.
std::string readDisplayNumber(int fd, pid_t server, std::chrono::milliseconds timeout)
{
    std::string number;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd p{fd, POLLIN, 0};
        // Waiting at most 50 ms at a time lets the loop notice the deadline and a server that has
        // ended.
        if (poll(&p, 1, 50) > 0) {
            char c = 0;
            // End of file comes here once no process holds the write end any more, so the caller
            // must have closed its own copy first.
            if (read(fd, &c, 1) != 1) {
                return "";
            }
            if (c == '\n') {
                // Only the newline completes the number: the bytes '1', '2', '\n' give "12", which
                // startServer() turns into ":12". Digits without it count as no answer.
                return number;
            }
            number += c;
        }
        if (waitpid(server, nullptr, WNOHANG) == server) {
            return "";
        }
    }
    return "";
}

// Xlib reads the authority file's name from XAUTHORITY as it connects.
Display* openDisplay(const std::string& name, const std::string& authority)
{
    if (authority.empty()) {
        return XOpenDisplay(name.c_str());
    }
    const char* const before = std::getenv("XAUTHORITY");
    // A copy, because setenv() may invalidate the pointer getenv() gave; after that, before only
    // tells whether the variable was set.
    const std::string saved = before != nullptr ? before : "";
    setenv("XAUTHORITY", authority.c_str(), 1);
    Display* display = XOpenDisplay(name.c_str());
    if (before != nullptr) {
        setenv("XAUTHORITY", saved.c_str(), 1);
    } else {
        unsetenv("XAUTHORITY");
    }
    return display;
}

}  // namespace

XServer::XServer(Kind kind, const std::vector<std::string>& extraArgs)
{
    if (kind == Kind::weston) {
        startWeston(extraArgs);
    } else if (isCompositor(kind)) {
        startCompositor(kind);
    } else {
        startServer(kind, extraArgs);
    }
    // display_ is still null here, but the destructor stops whatever process was started.
    if (!failure_.empty()) {
        return;
    }
    display_ = openDisplay(name_, authority_);
    if (display_ == nullptr) {
        failure_ = "cannot connect to the server on " + name_;
        return;
    }
    XSetErrorHandler(tolerateXError);
    // Wakes waitFor() whenever a top-level window comes, goes or changes.
    XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
    // Returns once the server has handled the selection, so no window made from here on goes
    // unreported; False keeps queued events.
    XSync(display_, False);
    if (isCompositor(kind)) {
        waitForWindowManager(kind);
    }
}

void XServer::startServer(Kind kind, const std::vector<std::string>& extraArgs)
{
    int fds[2];
    if (pipe(fds) != 0) {
        failure_ = "pipe: " + std::string(std::strerror(errno));
        return;
    }
    std::vector<std::string> command = serverCommand(kind, scratch_.path(), fds[1]);
    command.insert(command.end(), extraArgs.begin(), extraArgs.end());
    const std::string log = scratch_.path() + "/server.err";
    const int devNull = open("/dev/null", O_WRONLY);
    // The server gets PATH alone as its environment, and its standard error goes to the log quoted
    // on failure. fds[1] must stay open in it for -displayfd.
    pid_ = spawn(command, {"PATH=" + std::string(std::getenv("PATH"))}, devNull, log, fds[1]);
    close(devNull);
    close(fds[1]);
    const std::string number = readDisplayNumber(fds[0], pid_, 30s);
    close(fds[0]);
    if (number.empty()) {
        failure_ = command[0] + " did not start: " + lastLines(readFile(log), 6);
        return;
    }
    name_ = ":" + number;
    // Has to follow the setting of name_, from which runOn() builds DISPLAY for each command.
    if (kind == Kind::xorgTwoMonitors) {
        for (const std::vector<std::string>& step : twoMonitorSetUp) {
            const std::string said = runOn(*this, step);
            if (!said.empty()) {
                failure_ = "cannot set up two monitors: " + said;
                return;
            }
        }
    }
}

bool XServer::running() const
{
    siginfo_t info{};
    // WNOWAIT leaves an ended process to be reaped by stopGroup(). While it still runs, waitid()
    // also returns 0 but leaves si_pid at 0, which tells the two apart.
    return pid_ > 0 && waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == 0;
}

Display* XServer::screenDisplay() const
{
    return host_ != nullptr ? host_->display() : display_;
}

XServer::~XServer()
{
    // Closed while the server still runs: Xlib ends the whole process when it finds a connection
    // broken.
    if (display_ != nullptr) {
        XCloseDisplay(display_);
    }
    stopGroup(pid_);
}

std::string runOn(const XServer& server, const std::vector<std::string>& command)
{
    Program run(command, environmentFor(server));
    // On a timeout, the destructor of run kills the command and its process group.
    if (!run.waitForExit(30s)) {
        return command[0] + " did not finish";
    }
    if (!run.exitedNormally() || run.exitStatus() != 0) {
        return command[0] + " failed: " + run.err();
    }
    return "";
}
