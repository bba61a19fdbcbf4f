// Driving the real program on a private X server, as the end-to-end tests
// and the headless run do: the server, the program, waiting with deadlines,
// XTEST input and pixel probes of the screen.
#pragma once

#include <X11/Xlib.h>
#include <sys/types.h>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

// A folder under TMPDIR that goes with the object.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// A private X server on a display number of its own choosing (-displayfd),
// with a connection of our own to watch and drive it. Stopped by the destructor.
class XServer {
public:
    enum class Kind {
        xvfb,       // 1024x768, depth 24: the windowed cases
        xorgDummy,  // Xorg's dummy driver with 1024x768 and 640x480 modes: full screen
        xwayland,   // Xwayland under weston, whose output is a 1024x768 window on a private Xvfb
        // Xorg's dummy driver with two 1280x1024 outputs side by side, the
        // left one primary: a 2560x1024 screen of two RandR monitors.
        xorgTwoMonitors,
    };

    // extraArgs go to the server's command line (for Xwayland, weston's).
    explicit XServer(Kind kind, const std::vector<std::string>& extraArgs = {});
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    // Empty when the server runs; otherwise why it does not.
    const std::string& failure() const { return failure_; }
    const std::string& name() const { return name_; }
    Display* display() const { return display_; }
    // The connection whose root window shows what the user sees, at the same
    // coordinates as on display(): display() itself, except for Xwayland,
    // which keeps no picture of its root window (capturing it fails); there
    // it is the Xvfb that shows weston's output.
    Display* screenDisplay() const;
    // Whether the server (for Xwayland, weston) still runs.
    bool running() const;
    // A folder that lasts as long as the server, for the programs run on it.
    const std::string& scratchPath() const { return scratch_.path(); }

private:
    // Each sets name_ or failure_.
    void startServer(Kind kind, const std::vector<std::string>& extraArgs);
    void startWeston(const std::vector<std::string>& extraArgs);

    ScratchDir scratch_;
    std::unique_ptr<XServer> host_;  // weston's Xvfb; stopped after weston
    pid_t pid_ = -1;
    std::string name_;
    std::string failure_;
    Display* display_ = nullptr;
};

// A program started with its standard output on a pipe, as when a console
// program's output is piped on, and its standard error in a file. Killed by
// the destructor if it is still running.
class Program {
public:
    Program(const std::vector<std::string>& argv, const std::vector<std::string>& environment);
    // The same with some of the standard descriptors (0, 1, 2) closed in the
    // program, as `program >&-` in a shell leaves them; what it would have
    // written there is then not seen.
    Program(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
            const std::vector<int>& closedDescriptors);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    pid_t pid() const { return pid_; }
    bool running();
    // Waits for the program to end; false if it still runs at the deadline.
    bool waitForExit(std::chrono::milliseconds timeout);
    // Valid after waitForExit() returned true.
    bool exitedNormally() const { return exited_; }
    int exitStatus() const { return status_; }
    int termSignal() const { return signal_; }

    // What it has written so far; all of it once waitForExit() returned true.
    std::string out() const;
    std::string err() const;

    // Sends the program a signal, as Control-C in its console sends SIGINT.
    void signal(int number) const;

private:
    bool reap(int options);

    ScratchDir scratch_;
    pid_t pid_ = -1;
    int outPipe_ = -1;
    std::thread outReader_;
    mutable std::mutex outMutex_;
    std::string out_;
    bool ended_ = false;
    bool exited_ = false;
    int status_ = -1;
    int signal_ = 0;
};

// This process's environment without DISPLAY, and with Mesa's software
// renderer.
std::vector<std::string> environmentWithoutDisplay();
// The same with DISPLAY naming the server.
std::vector<std::string> environmentFor(const XServer& server);
// A display name whose socket cannot exist: a path in the scratch folder.
// Unlike the name of a server that has stopped, no other server can take it.
std::string absentDisplay(const ScratchDir& scratch);

// A fontconfig set-up with no fonts in it, as on a server with no fontconfig
// configuration: the environment entry that points a program at it.
std::string emptyFontconfig(const ScratchDir& scratch);

// CPU time and context switches of a process, from /proc; zero for a
// process that is gone.
struct ProcessUsage {
    long ticks = 0;     // utime + stime of the whole process, in clock ticks
    long switches = 0;  // voluntary and involuntary, summed over the running threads: each wakeup is one
};
ProcessUsage processUsage(pid_t pid);

// Starts the openbox window manager on the server and waits until it manages
// new windows (it ignores those mapped while it starts up). Empty failure
// when it runs.
std::unique_ptr<Program> startOpenbox(const XServer& server, std::string& failure);

// Starts xfwm4 on the server (with --replace when another window manager is
// to make way) and waits until it has announced itself on the root window,
// before which it gives no window the focus. xfwm4 reads its settings over a
// session bus, so it runs in one of its own, and with a home of its own, so
// no user's settings change what it does. Empty failure when it runs.
std::unique_ptr<Program> startXfwm4(const XServer& server, std::string& failure, bool replace = false);

// Runs a short command on the server to its end; empty when it succeeded,
// otherwise what it said.
std::string runOn(const XServer& server, const std::vector<std::string>& command);

// The 32-bit items of a window property of the given type; empty when it is
// absent or of another type.
std::vector<unsigned long> property32(Display* display, Window window, const char* property, Atom type);
// The window manager's check window named on the root, None when none runs.
Window supportingWmCheck(Display* display);
// The child of the root that holds the window: its frame under a
// reparenting window manager, the window itself otherwise.
Window topLevelOf(Display* display, Window window);

// Tries condition until it holds or the timeout passes. Between tries it waits
// for events on the connection, at most 20 ms, so a change of window state
// is seen at once and pixels are polled.
bool waitFor(Display* display, std::chrono::milliseconds timeout, const std::function<bool()>& condition);

struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
};

struct Rgb {
    int r = 0, g = 0, b = 0;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

struct WindowTree {
    Window parent = None;
    std::vector<Window> children;
};

// The window's parent and children; empty for a window that is gone.
WindowTree queryTree(Display* display, Window window);
// Every window on the screen, mapped or not, the root first.
std::vector<Window> allWindows(Display* display);
// A viewable window whose WM_NAME is title, anywhere in the tree; None if none.
Window findWindow(Display* display, const std::string& title);
std::vector<Window> viewableTopLevels(Display* display);
std::string windowName(Display* display, Window window);
// The window's area in root coordinates.
Rect geometryOnRoot(Display* display, Window window);

// A snapshot of part of the screen.
class Capture {
public:
    Capture(Display* display, const Rect& area);
    Rgb at(int x, int y) const;  // relative to the area
    const Rect& area() const { return area_; }
    bool operator==(const Capture& o) const { return pixels_ == o.pixels_; }

private:
    Rect area_;
    std::vector<Rgb> pixels_;
};

// Checks the triangle against where the projection puts it in a picture of
// the capture's size: each corner's colour near it, black just beyond each
// corner and at the picture's corners, an even mix at the centre. Empty when
// all hold; otherwise the first probe that failed.
std::string triangleProblem(const Capture& picture);

// The question box's window and its two buttons in root coordinates, found
// on screen by their face colour: Yes left, No right.
struct QuestionButtons {
    Window window = None;
    Rect yes;
    Rect no;
};

// True once both buttons are drawn.
bool findQuestionButtons(Display* display, Window box, QuestionButtons& found);

// Writes the capture as an RGB PNG file; false if the file cannot be written.
bool writePng(const Capture& picture, const std::string& path);

// XTEST input, as a user's keyboard and mouse would give it.
void pressKey(Display* display, const char* keysymName, bool down);
void typeKey(Display* display, const char* keysymName);
void movePointer(Display* display, int x, int y);
void pressButton(Display* display, bool down);
void click(Display* display, int x, int y);

// What a window manager sends when the user closes a window.
void sendDeleteWindow(Display* display, Window window);
// Asks the running window manager to close the window, as its close button does.
void askWindowManagerToClose(Display* display, Window window);
