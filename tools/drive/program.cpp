// Running a program to watch: its output, its end, its environment, its use of the machine.
#include "program.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sstream>
#include <stdexcept>

#include "process.h"
#include "server.h"

extern char** environ;

using namespace std::chrono_literals;

Program::Program(const std::vector<std::string>& argv, const std::vector<std::string>& environment)
    : Program(argv, environment, {})
{
}

Program::Program(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                 const std::vector<int>& closedDescriptors)
{
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe: " + std::string(std::strerror(errno)));
    }
    pid_ = spawn(argv, environment, fds[1], scratch_.path() + "/err", -1, closedDescriptors);
    close(fds[1]);
    outPipe_ = fds[0];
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
    if (!ended_) {
        kill(-pid_, SIGKILL);  // with anything it started
        waitpid(pid_, nullptr, 0);
    }
    if (outReader_.joinable()) {
        outReader_.join();
    }
    close(outPipe_);
}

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
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!reap(WNOHANG)) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

std::string Program::out() const
{
    const std::lock_guard<std::mutex> lock(outMutex_);
    return out_;
}

void Program::signal(int number) const
{
    kill(-pid_, number);  // to its process group, as a terminal does
}

std::string Program::err() const
{
    return readFile(scratch_.path() + "/err");
}

std::vector<std::string> environmentWithoutDisplay()
{
    // The user's own session and accessibility buses stay out too: a box put
    // up by a test is not for the user's screen reader. So do the user's
    // locale and GTK theme: the tests that want one name it.
    std::vector<std::string> environment;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        const bool locale =
            entry.rfind("LANG", 0) == 0 || entry.rfind("LC_", 0) == 0 || entry.rfind("LOCPATH=", 0) == 0;
        if (entry.rfind("DISPLAY=", 0) != 0 && entry.rfind("DBUS_SESSION_BUS_ADDRESS=", 0) != 0 &&
            entry.rfind("AT_SPI_BUS_ADDRESS=", 0) != 0 && entry.rfind("GTK_THEME=", 0) != 0 && !locale) {
            environment.push_back(entry);
        }
    }
    environment.emplace_back("LIBGL_ALWAYS_SOFTWARE=1");
    return environment;
}

std::vector<std::string> environmentFor(const XServer& server)
{
    std::vector<std::string> environment = environmentWithoutDisplay();
    environment.push_back("DISPLAY=" + server.name());
    if (!server.authority().empty()) {
        environment.erase(std::remove_if(environment.begin(), environment.end(),
                                         [](const std::string& entry) { return entry.rfind("XAUTHORITY=", 0) == 0; }),
                          environment.end());
        environment.push_back("XAUTHORITY=" + server.authority());
    }
    return environment;
}

std::string absentDisplay(const ScratchDir& scratch)
{
    return scratch.path() + "/no-server:0";
}

std::string emptyFontconfig(const ScratchDir& scratch)
{
    const std::string config = scratch.path() + "/fonts.conf";
    writeFile(config, "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n");
    return "FONTCONFIG_FILE=" + config;
}

std::string fontconfigWithEmptyCaches(const ScratchDir& scratch)
{
    std::string system = readFile("/etc/fonts/fonts.conf");
    if (system.empty()) {
        system = "<?xml version=\"1.0\"?>\n<fontconfig>\n\t<dir>/usr/share/fonts</dir>\n</fontconfig>\n";
    }
    std::string config;
    std::istringstream lines(system);
    for (std::string line; std::getline(lines, line);) {
        if (line.find("<cachedir") != std::string::npos) {
            continue;
        }
        if (line.find("</fontconfig>") != std::string::npos) {
            config += "\t<cachedir>" + scratch.path() + "/cache</cachedir>\n";
        }
        // The system's conf.d by its whole name, wherever this file lies.
        const std::string relative = ">conf.d<";
        const size_t at = line.find(relative);
        if (at != std::string::npos) {
            line.replace(at, relative.size(), ">/etc/fonts/conf.d<");
        }
        config += line + "\n";
    }
    const std::string path = scratch.path() + "/fonts-with-empty-caches.conf";
    writeFile(path, config);
    return "FONTCONFIG_FILE=" + path;
}

ProcessUsage processUsage(pid_t pid)
{
    ProcessUsage usage;
    const std::string process = "/proc/" + std::to_string(pid);
    // The process's own stat counts the threads that have ended too. Its
    // fields after the command's closing parenthesis: utime and stime are
    // the 12th and 13th of them.
    const std::string stat = readFile(process + "/stat");
    const size_t close = stat.rfind(')');
    std::istringstream fields(close == std::string::npos ? "" : stat.substr(close + 2));
    std::string field;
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
            if (line.find("ctxt_switches:") != std::string::npos) {
                usage.switches += std::stol(line.substr(line.find(':') + 1));
            }
        }
    }
    closedir(dir);
    return usage;
}
