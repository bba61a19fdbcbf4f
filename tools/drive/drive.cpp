// X servers, programs, deadlines, XTEST input and screen probes.
#include "drive.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <thread>

// Starts X servers and the programs under test as child processes, drives them with synthetic
// input and reads back windows, properties and pixels. spawn() puts a child in a process group of
// its own, and XServer and Program end that group when they are destroyed. An XServer comes first
// and its failure() is looked at; its name() then goes into the environment of the Programs, and
// its connection serves the queries. Waiting is done by polling against steady_clock deadlines.
extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// A file that cannot be opened reads as empty text. Callers rely on that for a log not yet written
// or the /proc entry of a thread that has just ended.
std::string readFile(const std::string& path)
{
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeFile(const std::string& path, const std::string& text)
{
    std::ofstream(path) << text;
}

std::string lastLines(const std::string& text, int count)
{
    size_t start = text.size();
    // One pass more than count, since the first finds the newline that ends the text. With
    // "a\nb\nc\n" and a count of 2 the passes stop at offsets 5, 3 and 1, and the result is
    // "b\nc\n".
    for (int i = 0; i <= count && start > 0; ++i) {
        start = text.rfind('\n', start - 1);
        if (start == std::string::npos) {
            return text;
        }
    }
    return text.substr(start + 1);
}

// fork() and exec() with standard output on outFd and standard error in a
// file; keepFd stays open in the child, and the standard descriptors in
// closedFds are closed in it.
pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::string>& environment, int outFd,
            const std::string& errPath, int keepFd = -1, const std::vector<int>& closedFds = {})
{
    // The pointer arrays are filled before fork(), so the child need not allocate for them while
    // another thread, such as a Program's reader, may have held the allocator's lock. They point
    // into the caller's strings, which outlive the exec.
    std::vector<char*> args;
    for (const std::string& a : argv) {
        args.push_back(const_cast<char*>(a.c_str()));
    }
    args.push_back(nullptr);
    std::vector<char*> env;
    for (const std::string& e : environment) {
        env.push_back(const_cast<char*>(e.c_str()));
    }
    env.push_back(nullptr);

    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
        // A process group of its own, so a server's helpers go with it.
        setpgid(0, 0);
        // Gone with the driver however it ends: Xlib ends a test process
        // whose server went away (weston taking its Xwayland down, say)
        // without running any destructor.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // No death signal comes for a parent that died before prctl() took effect; a changed
        // parent id shows that case.
        if (getppid() != parent) {
            _exit(127);
        }
        const int in = open("/dev/null", O_RDONLY);
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(in, STDIN_FILENO);
        dup2(outFd, STDOUT_FILENO);
        dup2(err, STDERR_FILENO);
        // Closes what the child inherited from the driver, the originals of the duplicated
        // descriptors included. A pipe's write end left open here would keep its reader from
        // seeing the end.
        for (int fd = 3; fd < 1024; ++fd) {
            if (fd != keepFd) {
                close(fd);
            }
        }
        // Done after the dup2() calls, which would otherwise open these descriptors again.
        for (int fd : closedFds) {
            close(fd);
        }
        // The program is looked up along the driver's own PATH; env counts once it runs. If the
        // exec fails, the reason goes to standard error, that is to errPath, and the status is
        // 127.
        execvpe(args[0], args.data(), env.data());
        std::fprintf(stderr, "cannot run %s: %s\n", args[0], std::strerror(errno));
        _exit(127);
    }
    setpgid(pid, pid);  // as the child does, so the group exists before either runs on
    return pid;
}

// Ends a process group: politely first, then for certain.
void stopGroup(pid_t pid)
{
    // A pid of 0 must not get through: kill() would then signal the driver's own process group.
    if (pid <= 0) {
        return;
    }
    kill(-pid, SIGTERM);
    const auto deadline = Clock::now() + 5s;
    while (Clock::now() < deadline) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            kill(-pid, SIGKILL);  // anything the leader left behind
            return;
        }
        std::this_thread::sleep_for(10ms);
    }
    kill(-pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

// What tells the dummy driver's screens apart.
struct DummyScreen {
    int videoRamKb;
    std::vector<std::string> modelines;
    // Names from modelines, each in quotes, with the one to start in first.
    std::string modes;
    // Width and height with a space between, as the Virtual line takes them.
    std::string virtualSize;
};

// 1024x768 and 640x480 modes: full screen can switch between them.
const DummyScreen switchingScreen = {16384,
                                     {R"("1024x768" 65.00 1024 1048 1184 1344 768 771 777 806 -hsync -vsync)",
                                      R"("640x480" 25.175 640 656 752 800 480 490 492 525 -hsync -vsync)"},
                                     R"("1024x768" "640x480")",
                                     "1024 768"};

// Two outputs of the dummy driver can share one 2560-pixel-wide frame
// buffer; the second output is switched on once the server runs.
const DummyScreen twoMonitorScreen = {32768,
                                      {R"("1280x1024" 108.00 1280 1328 1440 1688 1024 1025 1028 1066 +hsync +vsync)"},
                                      R"("1280x1024")",
                                      "2560 1024"};

std::string dummyConfig(const DummyScreen& screen)
{
    std::ostringstream config;
    // With device detection off, the machine's real keyboard and mouse do not feed into the
    // server, and input comes through XTEST.
    config << "Section \"ServerFlags\"\n"
              "    Option \"AutoAddDevices\" \"false\"\n"
              "    Option \"AutoEnableDevices\" \"false\"\n"
              "    Option \"DontVTSwitch\" \"true\"\n"
              "EndSection\n"
              "Section \"Device\"\n"
              "    Identifier \"dummy\"\n"
              "    Driver \"dummy\"\n"
           << "    VideoRam " << screen.videoRamKb << "\n"
           << "EndSection\n"
              "Section \"Monitor\"\n"
              "    Identifier \"monitor\"\n"
              "    HorizSync 28.0-80.0\n"
              "    VertRefresh 48.0-75.0\n";
    for (const std::string& modeline : screen.modelines) {
        config << "    Modeline " << modeline << "\n";
    }
    config << "EndSection\n"
              "Section \"Screen\"\n"
              "    Identifier \"screen\"\n"
              "    Device \"dummy\"\n"
              "    Monitor \"monitor\"\n"
              "    DefaultDepth 24\n"
              "    SubSection \"Display\"\n"
              "        Depth 24\n"
           << "        Modes " << screen.modes << "\n"
           << "        Virtual " << screen.virtualSize << "\n"
           << "    EndSubSection\n"
              "EndSection\n";
    return config.str();
}

// The order counts: an output takes a mode once the mode is on that output's list. The frame
// buffer is 2560 wide for two 1280-pixel outputs side by side, so the second starts at x 1280.
const std::vector<std::vector<std::string>> twoMonitorSetUp = {
    {"xrandr", "--addmode", "DUMMY1", "1280x1024"},
    {"xrandr", "--fb", "2560x1024", "--output", "DUMMY0", "--mode", "1280x1024", "--pos", "0x0", "--primary",
     "--output", "DUMMY1", "--mode", "1280x1024", "--pos", "1280x0"},
};

// Windows vanish between a query and the next request; such errors are
// part of watching a live server.
int tolerateXError(Display* /*display*/, XErrorEvent* /*event*/)
{
    // Xlib ignores the value; what counts is that this returns, as the default handler exits. The
    // failed call then reports a zero status or a null pointer to its caller.
    return 0;
}

std::vector<std::string> serverCommand(XServer::Kind kind, const std::string& scratch, int displayFd)
{
    const std::string fd = std::to_string(displayFd);
    if (kind == XServer::Kind::xvfb) {
        // Depth 24 gives 8 bits a channel, which is how Capture unpacks a pixel.
        return {"Xvfb", "-displayfd", fd, "-screen", "0", "1024x768x24", "-nolisten", "tcp", "-noreset"};
    }
    const std::string config = scratch + "/xorg.conf";
    const std::string configDir = scratch + "/xorg.conf.d";
    writeFile(config, dummyConfig(kind == XServer::Kind::xorgTwoMonitors ? twoMonitorScreen : switchingScreen));
    mkdir(configDir.c_str(), 0700);
    // -noreset matters here: xrandr connects and leaves before the driver itself connects, and a
    // server that reset when its last client left would lose the monitor set-up.
    return {"Xorg",    "-displayfd", fd,          "-config", config,     "-configdir",
            configDir, "-noreset",   "-nolisten", "tcp",     "-logfile", scratch + "/xorg.log"};
}

// The display number the server writes to the -displayfd pipe when ready.
std::string readDisplayNumber(int fd, pid_t server, std::chrono::milliseconds timeout)
{
    std::string number;
    const auto deadline = Clock::now() + timeout;
    // Reads one byte at a time up to the newline, so "7" and a newline give "7". The short poll
    // lets the loop notice a server that has ended; that case, the end of the pipe and the timeout
    // all give an empty string.
    while (Clock::now() < deadline) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 50) > 0) {
            char c = 0;
            if (read(fd, &c, 1) != 1) {
                return "";
            }
            if (c == '\n') {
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

}  // namespace

ScratchDir::ScratchDir()
{
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr ? tmp : "/tmp") + "/vantrelle-test-XXXXXX";
    // mkdtemp() writes the chosen name over the X's in the string itself, so it needs a writable
    // buffer.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a scratch folder: " + std::string(std::strerror(errno)));
    }
    path_ = pattern;
}

ScratchDir::~ScratchDir()
{
    std::error_code ignored;
    // The error_code form reports a file it cannot remove instead of throwing, and an exception
    // leaving a destructor would end the driver.
    std::filesystem::remove_all(path_, ignored);
}

// A server that does not start is reported through failure_, not by an exception, so callers look
// at failure() before they use display().
XServer::XServer(Kind kind, const std::vector<std::string>& extraArgs)
{
    if (kind == Kind::xwayland) {
        startWeston(extraArgs);
    } else {
        startServer(kind, extraArgs);
    }
    if (!failure_.empty()) {
        return;
    }
    display_ = XOpenDisplay(name_.c_str());
    if (display_ == nullptr) {
        failure_ = "cannot connect to the server on " + name_;
        return;
    }
    // The handler belongs to the whole process, so it also covers connections to other servers,
    // such as the Xvfb that hosts weston.
    XSetErrorHandler(tolerateXError);
    // Wakes waitFor() whenever a top-level window comes, goes or changes.
    XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
    // The round trip makes sure the server has the selection before the caller starts anything
    // that opens windows.
    XSync(display_, False);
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
    // The command line names fds[1] by number, so it is passed as keepFd and stays open in the
    // child. The environment is PATH alone, so the user's DISPLAY and session settings do not
    // reach the server.
    pid_ = spawn(command, {"PATH=" + std::string(std::getenv("PATH"))}, devNull, log, fds[1]);
    close(devNull);
    // With the driver's own write end closed, a server that exits ends the pipe, and
    // readDisplayNumber() need not wait for its timeout.
    close(fds[1]);
    const std::string number = readDisplayNumber(fds[0], pid_, 30s);
    close(fds[0]);
    if (number.empty()) {
        failure_ = command[0] + " did not start: " + lastLines(readFile(log), 6);
        return;
    }
    name_ = ":" + number;
    if (kind == Kind::xorgTwoMonitors) {
        for (const std::vector<std::string>& step : twoMonitorSetUp) {
            // This needs name_, set above, but not display_, which the constructor opens
            // afterwards.
            const std::string said = runOn(*this, step);
            if (!said.empty()) {
                failure_ = "cannot set up two monitors: " + said;
                return;
            }
        }
    }
}

// weston's x11 backend shows its output as a window on a private Xvfb, and
// its xwayland module listens on an X display of its own choosing, starting
// Xwayland at the first connection. Its Wayland socket and lock go to a
// private runtime folder, so nothing of the user's session is touched.
void XServer::startWeston(const std::vector<std::string>& extraArgs)
{
    // The host has to be up first, since its name becomes the DISPLAY that weston draws on.
    host_ = std::make_unique<XServer>(Kind::xvfb);
    if (!host_->failure().empty()) {
        failure_ = "no Xvfb for weston: " + host_->failure();
        return;
    }
    const std::string runtime = scratch_.path() + "/runtime";
    mkdir(runtime.c_str(), 0700);
    const std::string log = scratch_.path() + "/weston.log";
    std::vector<std::string> command = {"weston",       "--backend=x11-backend.so",
                                        "--xwayland",   "--no-config",
                                        "--use-pixman", "--width=1024",
                                        "--height=768", "--log=" + log};
    command.insert(command.end(), extraArgs.begin(), extraArgs.end());
    const std::string err = scratch_.path() + "/server.err";
    const int devNull = open("/dev/null", O_WRONLY);
    pid_ = spawn(command,
                 {"PATH=" + std::string(std::getenv("PATH")), "DISPLAY=" + host_->name(), "XDG_RUNTIME_DIR=" + runtime},
                 devNull, err);
    close(devNull);
    // The one place weston names the display is its log.
    const std::regex listening("xserver listening on display (:[0-9]+)");
    std::smatch match;
    const auto deadline = Clock::now() + 30s;
    std::string text;
    // match keeps iterators into text, so text is declared outside the loop and must not change
    // before name_ is copied. The whole log is read again each round; "xserver listening on
    // display :1" gives ":1".
    while (!std::regex_search(text = readFile(log), match, listening)) {
        if (Clock::now() >= deadline || !running()) {
            failure_ = "weston did not offer an X display: " + lastLines(text, 6) + lastLines(readFile(err), 6);
            return;
        }
        std::this_thread::sleep_for(20ms);
    }
    name_ = match[1];
}

bool XServer::running() const
{
    // WNOWAIT leaves an ended server unreaped, so stopGroup() can still collect it. With WNOHANG
    // the call also succeeds when nothing has ended, and si_pid then stays 0.
    siginfo_t info{};
    return pid_ > 0 && waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == 0;
}

Display* XServer::screenDisplay() const
{
    // Under weston the picture appears in a window on the host, so what a user would see is on
    // that display, while clients connect to display_.
    return host_ != nullptr ? host_->display() : display_;
}

XServer::~XServer()
{
    // The connection is closed before its server is stopped. host_ is a member and outlives this
    // body, so weston ends while the Xvfb it draws on still runs.
    if (display_ != nullptr) {
        XCloseDisplay(display_);
    }
    stopGroup(pid_);
}

Program::Program(const std::vector<std::string>& argv, const std::vector<std::string>& environment)
    : Program(argv, environment, {})
{
}

Program::Program(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                 const std::vector<int>& closedDescriptors)
{
    int fds[2];
    // Marked to close on exec, so this pipe does not leak into other children; the copy dup2()
    // makes on the program's standard output does not carry the mark.
    if (pipe2(fds, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe: " + std::string(std::strerror(errno)));
    }
    pid_ = spawn(argv, environment, fds[1], scratch_.path() + "/err", -1, closedDescriptors);
    // While the driver held a write end, read() in the thread below could not report the end of
    // the output.
    close(fds[1]);
    outPipe_ = fds[0];
    // Drains the pipe while the program runs, so one that writes much does not block on a full
    // pipe. The thread uses this object's members, so it must be joined before they go.
    outReader_ = std::thread([this] {
        char buffer[4096];
        for (ssize_t n; (n = read(outPipe_, buffer, sizeof buffer)) > 0;) {
            const std::lock_guard<std::mutex> lock(outMutex_);
            out_.append(buffer, static_cast<size_t>(n));
        }
    });
}

Program::~Program()
{
    // Killing the group closes the write ends it holds, which lets the reader finish. outPipe_ is
    // closed after the join, because the thread reads from it until then.
    if (!ended_) {
        kill(-pid_, SIGKILL);  // with anything it started
        waitpid(pid_, nullptr, 0);
    }
    if (outReader_.joinable()) {
        outReader_.join();
    }
    close(outPipe_);
}

// Collects the exit status once; later calls answer from ended_. With WNOHANG a program still
// running gives false. An exit with 3 sets status 3 and signal 0, a death by SIGKILL status -1 and
// signal 9. When this returns true the reader has been joined, so out() is complete.
bool Program::reap(int options)
{
    if (ended_) {
        return true;
    }
    int status = 0;
    if (waitpid(pid_, &status, options) != pid_) {
        return false;
    }
    ended_ = true;
    // Anything it left running would hold the pipe open; then the rest of
    // its output, up to the end of the pipe.
    kill(-pid_, SIGKILL);
    outReader_.join();
    exited_ = WIFEXITED(status);
    status_ = exited_ ? WEXITSTATUS(status) : -1;
    signal_ = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return true;
}

bool Program::running()
{
    return !reap(WNOHANG);
}

bool Program::waitForExit(std::chrono::milliseconds timeout)
{
    const auto deadline = Clock::now() + timeout;
    while (!reap(WNOHANG)) {
        // Tested after reap(), so a timeout of zero still gets one look. On timeout the program is
        // left running.
        if (Clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

std::string Program::out() const
{
    // The reader may be appending at this moment, so the caller gets a copy made under the lock.
    // Before running() has returned false it may be just the first part of the output.
    const std::lock_guard<std::mutex> lock(outMutex_);
    return out_;
}

void Program::signal(int number) const
{
    kill(-pid_, number);  // to its process group, as a terminal does
}

std::string Program::err() const
{
    // Read from the file at each call, so it also shows what a program still running has written
    // so far.
    return readFile(scratch_.path() + "/err");
}

std::vector<std::string> environmentWithoutDisplay()
{
    std::vector<std::string> environment;
    for (char** e = environ; *e != nullptr; ++e) {
        // The eight characters include the equals sign and are compared from the front, so
        // DISPLAY=:0 is dropped while WAYLAND_DISPLAY=wayland-0 stays.
        if (std::strncmp(*e, "DISPLAY=", 8) != 0) {
            environment.emplace_back(*e);
        }
    }
    // Makes Mesa render in software, so OpenGL output does not depend on the machine's graphics
    // card.
    environment.emplace_back("LIBGL_ALWAYS_SOFTWARE=1");
    return environment;
}

std::vector<std::string> environmentFor(const XServer& server)
{
    std::vector<std::string> environment = environmentWithoutDisplay();
    environment.push_back("DISPLAY=" + server.name());
    return environment;
}

std::string absentDisplay(const ScratchDir& scratch)
{
    // A path in the scratch folder, not a number such as :99, which could belong to a server that
    // someone runs.
    return scratch.path() + "/no-server:0";
}

// Returns an environment entry for the caller to add to a program's list. The configuration names
// no font folder, and the file lasts as long as scratch does.
std::string emptyFontconfig(const ScratchDir& scratch)
{
    const std::string config = scratch.path() + "/fonts.conf";
    writeFile(config, "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n");
    return "FONTCONFIG_FILE=" + config;
}

ProcessUsage processUsage(pid_t pid)
{
    ProcessUsage usage;
    const std::string process = "/proc/" + std::to_string(pid);
    // The process's own stat counts the threads that have ended too. Its
    // fields after the command's closing parenthesis: utime and stime are
    // the 12th and 13th of them.
    const std::string stat = readFile(process + "/stat");
    // The command may itself hold spaces and parentheses, so the last one counts: in "7 (a) b) S
    // 1" the fields start at S, two characters further on.
    const size_t close = stat.rfind(')');
    std::istringstream fields(close == std::string::npos ? "" : stat.substr(close + 2));
    std::string field;
    // The two times are added up in clock ticks. A process that has gone leaves no text and so
    // adds nothing.
    for (int i = 1; i <= 13 && fields >> field; ++i) {
        if (i >= 12) {
            usage.ticks += std::stol(field);
        }
    }
    // Context switches are counted per thread only.
    DIR* dir = opendir((process + "/task").c_str());
    if (dir == nullptr) {
        return usage;
    }
    while (const dirent* entry = readdir(dir)) {
        if (entry->d_name[0] == '.') {
            continue;
        }
        std::istringstream status(readFile(process + "/task/" + entry->d_name + "/status"));
        for (std::string line; std::getline(status, line);) {
            // Matches both the voluntary_ and the nonvoluntary_ line of a thread. Threads that
            // have ended are no longer listed, so a later sum can be lower than an earlier one.
            if (line.find("ctxt_switches:") != std::string::npos) {
                usage.switches += std::stol(line.substr(line.find(':') + 1));
            }
        }
    }
    closedir(dir);
    return usage;
}

// condition runs at least once, even with a timeout of zero, and may run many times, so it has to
// stand repetition. The events read here are thrown away: they just wake the wait, and a caller
// cannot look for them afterwards on the same connection.
bool waitFor(Display* display, std::chrono::milliseconds timeout, const std::function<bool()>& condition)
{
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        if (condition()) {
            return true;
        }
        if (Clock::now() >= deadline) {
            return false;
        }
        pollfd p{ConnectionNumber(display), POLLIN, 0};
        // At most 20 ms pass in the poll, since some changes send no event here, such as a
        // property set on the root or a process that ends. Events that Xlib already took in during
        // condition() do not wake poll() either.
        poll(&p, 1, 20);
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
        }
    }
}

namespace {

bool viewable(Display* display, Window window)
{
    XWindowAttributes attributes;
    // IsViewable also requires the window's ancestors to be mapped. A window that has gone gives a
    // zero status and counts as not viewable.
    return XGetWindowAttributes(display, window, &attributes) != 0 && attributes.map_state == IsViewable;
}

}  // namespace

std::string windowName(Display* display, Window window)
{
    char* name = nullptr;
    // A window that has no WM_NAME and one that has gone both give an empty string.
    if (XFetchName(display, window, &name) == 0 || name == nullptr) {
        return "";
    }
    std::string result = name;
    XFree(name);
    return result;
}

WindowTree queryTree(Display* display, Window window)
{
    WindowTree tree;
    Window root = None;
    Window* children = nullptr;
    unsigned count = 0;
    // Children come in stacking order, bottom first. The root's parent is None, which ends the
    // climb in topLevelOf().
    if (XQueryTree(display, window, &root, &tree.parent, &children, &count) != 0) {
        tree.children.assign(children, children + count);
        XFree(children);
    }
    return tree;
}

std::vector<Window> allWindows(Display* display)
{
    std::vector<Window> windows = {DefaultRootWindow(display)};
    // Goes breadth first over a vector that grows as it is walked; the loop uses an index because
    // insert() may move the elements. Outer windows so come before those inside them.
    for (size_t i = 0; i < windows.size(); ++i) {
        const std::vector<Window> children = queryTree(display, windows[i]).children;
        windows.insert(windows.end(), children.begin(), children.end());
    }
    return windows;
}

Window findWindow(Display* display, const std::string& title)
{
    for (Window w : allWindows(display)) {
        // The first match in allWindows() order wins, so of two windows with the same title the
        // one nearer the root is found.
        if (windowName(display, w) == title && viewable(display, w)) {
            return w;
        }
    }
    return None;
}

std::vector<Window> viewableTopLevels(Display* display)
{
    std::vector<Window> result;
    // With a window manager that reparents, these are the frames and not the programs' own windows
    // inside them.
    for (Window w : queryTree(display, DefaultRootWindow(display)).children) {
        if (viewable(display, w)) {
            result.push_back(w);
        }
    }
    return result;
}

Rect geometryOnRoot(Display* display, Window window)
{
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, window, &attributes);
    int x = 0;
    int y = 0;
    Window child = None;
    // The x and y among the attributes count from the parent, which may be a frame. Translating
    // the window's corner gives the place on the root: a window at (4, 24) in a borderless frame
    // at (100, 50) is at (104, 74).
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
    return {x, y, attributes.width, attributes.height};
}

Capture::Capture(Display* display, const Rect& area) : area_(area)
{
    // Read from the root, so windows lying over the area are in the picture too. An area reaching
    // beyond the screen makes the request fail, and pixels_ stays empty.
    XImage* image = XGetImage(display, DefaultRootWindow(display), area.x, area.y, static_cast<unsigned>(area.width),
                              static_cast<unsigned>(area.height), AllPlanes, ZPixmap);
    if (image == nullptr) {
        return;
    }
    pixels_.reserve(static_cast<size_t>(area.width) * static_cast<size_t>(area.height));
    for (int y = 0; y < area.height; ++y) {
        for (int x = 0; x < area.width; ++x) {
            // Red, green and blue sit in the low 24 bits, red highest: 0x3465a4 becomes 52, 101,
            // 164.
            const unsigned long p = XGetPixel(image, x, y);
            pixels_.push_back(
                {static_cast<int>((p >> 16) & 0xff), static_cast<int>((p >> 8) & 0xff), static_cast<int>(p & 0xff)});
        }
    }
    XDestroyImage(image);
}

Rgb Capture::at(int x, int y) const
{
    // No captured pixel has a negative channel, so -1 tells callers that there was nothing to read
    // at this place.
    if (x < 0 || y < 0 || x >= area_.width || y >= area_.height || pixels_.empty()) {
        return {-1, -1, -1};
    }
    return pixels_[static_cast<size_t>(y) * static_cast<size_t>(area_.width) + static_cast<size_t>(x)];
}

void pressKey(Display* display, const char* keysymName, bool down)
{
    // This works on keys, not characters: no modifier is pressed, so "A" and "a" press the same
    // key. A key sent down stays down until a call with down false.
    const KeyCode code = XKeysymToKeycode(display, XStringToKeysym(keysymName));
    XTestFakeKeyEvent(display, code, down ? True : False, CurrentTime);
    XFlush(display);
}

void typeKey(Display* display, const char* keysymName)
{
    pressKey(display, keysymName, true);
    pressKey(display, keysymName, false);
}

void movePointer(Display* display, int x, int y)
{
    // The position is in root coordinates, as geometryOnRoot() and findQuestionButtons() give
    // them.
    XTestFakeMotionEvent(display, DefaultScreen(display), x, y, CurrentTime);
    XFlush(display);
}

void pressButton(Display* display, bool down)
{
    XTestFakeButtonEvent(display, Button1, down ? True : False, CurrentTime);
    XFlush(display);
}

void click(Display* display, int x, int y)
{
    // The move goes first, because the button events carry no position and take effect where the
    // pointer is.
    movePointer(display, x, y);
    pressButton(display, true);
    pressButton(display, false);
}

namespace {

XEvent clientMessage(Display* display, Window window, const char* type, long first, long second)
{
    // Zeroed first, so the data items that are not set here go out as 0.
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, type, False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = first;
    event.xclient.data.l[1] = second;
    return event;
}

}  // namespace

void sendDeleteWindow(Display* display, Window window)
{
    XEvent event = clientMessage(display, window, "WM_PROTOCOLS",
                                 static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False)), CurrentTime);
    // With an empty event mask the event goes to the client that created the window, so the
    // program is asked directly, without the window manager.
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

namespace {

struct Point {
    double x, y;
};

// The eye is 5 units from the triangle's plane with a 45 degree vertical
// field of view and the window's aspect.
Point project(Point p, int width, int height)
{
    // About 2.07 units. In a 640x480 window the point (0, 1) gets ndcY 0.48 and lands on row 124
    // of column 320; y is turned round because pixel rows count downwards.
    const double halfHeight = 5.0 * std::tan(22.5 * M_PI / 180.0);
    const double aspect = static_cast<double>(width) / height;
    const double ndcX = p.x / (halfHeight * aspect);
    const double ndcY = p.y / halfHeight;
    return {(ndcX + 1.0) / 2.0 * width, (1.0 - ndcY) / 2.0 * height};
}

std::string describe(const std::string& what, Point at, Rgb seen)
{
    std::ostringstream text;
    text << what << " at (" << static_cast<int>(at.x) << ", " << static_cast<int>(at.y) << ") is (" << seen.r << ", "
         << seen.g << ", " << seen.b << ")";
    return text.str();
}

bool black(Rgb c)
{
    return c.r <= 8 && c.g <= 8 && c.b <= 8;
}

}  // namespace

// Describes the first probe whose colour is wrong, or returns an empty string when none is. The
// probes are set in the triangle's own plane and then projected, so they follow the window's size
// and aspect.
std::string triangleProblem(const Capture& picture)
{
    const int w = picture.area().width;
    const int h = picture.area().height;
    const Point corners[3] = {{-1.5, -1.0}, {1.5, -1.0}, {0.0, 1.0}};
    // The mean of the three corners, where each colour has a third of its strength: 255 / 3 is 85,
    // inside the 55 to 115 accepted below.
    const Point centre = {0.0, -1.0 / 3.0};
    const char* const colourNames[3] = {"red", "green", "blue"};
    // A t above 1 goes past b, and one below 0 goes back beyond a; the probes outside the triangle
    // are made that way.
    auto lerp = [](Point a, Point b, double t) { return Point{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)}; };

    // Probes that fall outside a narrow picture are left out: the
    // projection clips the triangle there.
    std::string problem;
    auto check = [&](const std::string& what, Point inPlane, const std::function<bool(Rgb)>& expected) {
        const Point p = project(inPlane, w, h);
        const Rgb seen = picture.at(static_cast<int>(p.x), static_cast<int>(p.y));
        // at() gives -1 outside the picture, which skips the probe. Once a problem is noted, later
        // probes do not replace it.
        if (problem.empty() && seen.r >= 0 && !expected(seen)) {
            problem = describe(what, p, seen);
        }
    };
    for (int i = 0; i < 3; ++i) {
        check(std::string("near the ") + colourNames[i] + " corner", lerp(centre, corners[i], 0.8), [i](Rgb c) {
            const int channels[3] = {c.r, c.g, c.b};
            for (int k = 0; k < 3; ++k) {
                // At 0.8 of the way the corner's own weight is 1/3 + 0.8 * 2/3, about 0.87 or 221
                // of 255, and the other two have about 0.07 or 17 each. Its channel must therefore
                // reach 170 while the others stay at 60 or below.
                if ((k == i) != (channels[k] >= 170) || (k != i && channels[k] > 60)) {
                    return false;
                }
            }
            return true;
        });
        check(std::string("beyond the ") + colourNames[i] + " corner", lerp(centre, corners[i], 1.15), black);
        // Either side of each edge's middle, which shows the slope of the sides.
        const Point middle = lerp(corners[i], corners[(i + 1) % 3], 0.5);
        // The indices wrap round: for i = 2 the edge runs from corner 2 to corner 0, and corner 1
        // lies opposite.
        const Point opposite = corners[(i + 2) % 3];
        check("inside an edge", lerp(middle, opposite, 0.2), [](Rgb c) { return !black(c); });
        check("outside an edge", lerp(middle, opposite, -0.2), black);
    }
    check("the centre", centre,
          [](Rgb c) { return c.r >= 55 && c.r <= 115 && c.g >= 55 && c.g <= 115 && c.b >= 55 && c.b <= 115; });
    if (problem.empty()) {
        // One pixel in from each corner of the picture, looked at when the probes of the triangle
        // have found nothing.
        for (Point p : {Point{1, 1}, Point{w - 2.0, 1}, Point{1, h - 2.0}, Point{w - 2.0, h - 2.0}}) {
            const Rgb seen = picture.at(static_cast<int>(p.x), static_cast<int>(p.y));
            if (!black(seen)) {
                return describe("the background", p, seen);
            }
        }
    }
    return problem;
}

namespace {

// Column runs that hold the colour, each with the rows it spans.
std::vector<Rect> areasOf(const Capture& picture, Rgb colour)
{
    const Rect& area = picture.area();
    std::vector<Rect> runs;
    bool inRun = false;
    for (int x = 0; x < area.width; ++x) {
        int top = -1;
        int bottom = -1;
        for (int y = 0; y < area.height; ++y) {
            if (picture.at(x, y) == colour) {
                top = top < 0 ? y : top;
                bottom = y;
            }
        }
        if (top < 0) {
            // A column without the colour closes the run, so two areas side by side need such a
            // column between them to count as two. Areas one above the other share a run.
            inRun = false;
            continue;
        }
        if (!inRun) {
            runs.push_back({x, top, 0, 0});
            inRun = true;
        }
        Rect& run = runs.back();
        // A new run has height 0, so its old bottom lies above top and the column's own bottom
        // wins. Rows 5 to 20 give y 5 and height 16; a next column with rows 3 to 18 then gives y
        // 3, bottom 20 and height 18.
        const int runBottom = std::max(run.y + run.height - 1, bottom);
        run.y = std::min(run.y, top);
        run.height = runBottom - run.y + 1;
        run.width = x - run.x + 1;
    }
    return runs;
}

}  // namespace

bool findQuestionButtons(Display* display, Window box, QuestionButtons& found)
{
    const Rgb buttonFace{0xfa, 0xfa, 0xfa};
    const Rect where = geometryOnRoot(display, box);
    const std::vector<Rect> faces = areasOf(Capture(display, where), buttonFace);
    // found is written when there are exactly two faces, so a caller can try again on a box that
    // is not fully drawn.
    if (faces.size() != 2) {
        return false;
    }
    auto onRoot = [&](Rect r) { return Rect{r.x + where.x, r.y + where.y, r.width, r.height}; };
    found = {box, onRoot(faces[0]), onRoot(faces[1])};
    return true;
}

void askWindowManagerToClose(Display* display, Window window)
{
    // Source 2: a pager or taskbar, that is the user's own action.
    XEvent event = clientMessage(display, window, "_NET_CLOSE_WINDOW", CurrentTime, 2);
    // The message names the window but is sent to the root with these masks, which is how it
    // reaches the window manager.
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(display);
}

// The program is returned even when failure is set, so callers must test failure. Destroying the
// returned Program ends openbox.
std::unique_ptr<Program> startOpenbox(const XServer& server, std::string& failure)
{
    auto openbox =
        std::make_unique<Program>(std::vector<std::string>{"openbox", "--sm-disable"}, environmentFor(server));
    Display* d = server.display();
    const Window probe = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 10, 10, 0, 0, 0);
    XMapWindow(d, probe);
    XSync(d, False);
    // A managed window is reparented into a frame; until then, map it again.
    const bool managed = waitFor(d, 20s, [&] {
        if (queryTree(d, probe).parent != DefaultRootWindow(d)) {
            return true;
        }
        // Mapping a window that is already mapped does nothing, hence the unmap before it.
        XUnmapWindow(d, probe);
        XMapWindow(d, probe);
        XSync(d, False);
        return false;
    });
    XDestroyWindow(d, probe);
    XSync(d, False);
    failure = managed ? "" : "openbox did not manage a window: " + openbox->err();
    return openbox;
}

std::string runOn(const XServer& server, const std::vector<std::string>& command)
{
    // Leaving this method destroys run, so a command that overruns its 30 seconds is killed. An
    // empty result means that it exited with status 0.
    Program run(command, environmentFor(server));
    if (!run.waitForExit(30s)) {
        return command[0] + " did not finish";
    }
    if (!run.exitedNormally() || run.exitStatus() != 0) {
        return command[0] + " failed: " + run.err();
    }
    return "";
}

std::vector<unsigned long> property32(Display* display, Window window, const char* property, Atom type)
{
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> items;
    // Reads at most 64 items and leaves out the rest of a longer property. A missing property
    // gives an empty list, as does one of another type or format.
    if (XGetWindowProperty(display, window, XInternAtom(display, property, False), 0, 64, False, type, &actualType,
                           &format, &count, &after, &data) == Success &&
        data != nullptr) {
        if (actualType == type && format == 32) {
            // Xlib hands 32-bit items over as longs.
            const auto* values = reinterpret_cast<const unsigned long*>(data);
            items.assign(values, values + count);
        }
        XFree(data);
    }
    return items;
}

Window supportingWmCheck(Display* display)
{
    const std::vector<unsigned long> check =
        property32(display, DefaultRootWindow(display), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
    if (check.empty()) {
        return None;
    }
    // A window manager that has gone leaves the property naming a window
    // that no longer names itself.
    const std::vector<unsigned long> self = property32(display, check[0], "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
    // If the named window no longer exists, the second request fails and self is empty, which also
    // gives None.
    return !self.empty() && self[0] == check[0] ? static_cast<Window>(check[0]) : None;
}

Window topLevelOf(Display* display, Window window)
{
    const Window root = DefaultRootWindow(display);
    for (Window w = window; w != None;) {
        // Climbs from a program's window to the frame around it, if a window manager has put it in
        // one. A child of the root is its own answer, and the root itself gives None.
        const Window parent = queryTree(display, w).parent;
        if (parent == root) {
            return w;
        }
        w = parent;
    }
    return None;
}

std::unique_ptr<Program> startXfwm4(const XServer& server, std::string& failure, bool replace)
{
    Display* d = server.display();
    // When replacing, the earlier window manager has already announced itself, so its window is
    // noted here and the wait below holds out for a different one.
    const Window before = supportingWmCheck(d);
    std::vector<std::string> command = {"dbus-run-session", "--", "xfwm4", "--compositor=off", "--sm-client-disable"};
    if (replace) {
        command.emplace_back("--replace");
    }
    // A home in the server's scratch folder keeps the user's settings out of the test and the
    // test's settings out of the user's home.
    const std::string home = server.scratchPath() + "/xfwm4-home";
    mkdir(home.c_str(), 0700);
    std::vector<std::string> environment;
    for (const std::string& entry : environmentFor(server)) {
        // rfind() with position 0 tests for a prefix. The inherited entries are taken out, not
        // just followed by new ones, since a lookup by name finds the first of two.
        if (entry.rfind("HOME=", 0) != 0 && entry.rfind("XDG_", 0) != 0) {
            environment.push_back(entry);
        }
    }
    environment.insert(environment.end(),
                       {"HOME=" + home, "XDG_CONFIG_HOME=" + home + "/config", "XDG_CACHE_HOME=" + home + "/cache",
                        "XDG_DATA_HOME=" + home + "/data", "NO_AT_BRIDGE=1"});  // no accessibility bus beside it
    auto xfwm4 = std::make_unique<Program>(command, environment);
    const bool announced = waitFor(d, 30s, [&] {
        const Window check = supportingWmCheck(d);
        return check != None && check != before;
    });
    // As with startOpenbox(), the program is returned in either case and failure tells whether it
    // is ready.
    failure = announced ? "" : "xfwm4 did not announce itself: " + xfwm4->err();
    return xfwm4;
}
