// The program under test, or any other the harness runs: start, environment, end, output.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "scratch.h"

class XServer;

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

// This process's environment without DISPLAY, the session and
// accessibility buses, the locale (LANG, LANGUAGE, LC_*, LOCPATH) and
// GTK_THEME, and
// with Mesa's software renderer: the program runs in the C locale, whatever
// the developer's, and the question box reads Yes and No, left to right,
// unless a test gives it a locale.
std::vector<std::string> environmentWithoutDisplay();
// The same with DISPLAY naming the server.
std::vector<std::string> environmentFor(const XServer& server);
// A display name whose socket cannot exist: a path in the scratch folder.
// Unlike the name of a server that has stopped, no other server can take it.
std::string absentDisplay(const ScratchDir& scratch);

// A fontconfig set-up with no fonts in it, as on a server with no fontconfig
// configuration: the environment entry that points a program at it.
std::string emptyFontconfig(const ScratchDir& scratch);

// The system's fontconfig set-up with its caches in an empty folder, as on a
// first run before any cache is written, when fontconfig scans every font
// folder: the environment entry that points a program at it.
std::string fontconfigWithEmptyCaches(const ScratchDir& scratch);

// CPU time and context switches of a process, from /proc; zero for a
// process that is gone.
struct ProcessUsage {
    long ticks = 0;     // utime + stime of the whole process, in clock ticks
    long switches = 0;  // voluntary and involuntary, summed over the running threads: each wakeup is one
};
ProcessUsage processUsage(pid_t pid);
