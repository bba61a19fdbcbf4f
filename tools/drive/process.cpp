// Starting and ending process groups.
#include "process.h"

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

using namespace std::chrono_literals;

pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::string>& environment, int outFd,
            const std::string& errPath, int keepFd, const std::vector<int>& closedFds, const Account* account)
{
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
        const int in = open("/dev/null", O_RDONLY);
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(in, STDIN_FILENO);
        dup2(outFd, STDOUT_FILENO);
        dup2(err, STDERR_FILENO);
        if (account != nullptr) {
            if (setgroups(0, nullptr) != 0 || setgid(account->gid) != 0 || setuid(account->uid) != 0) {
                std::fprintf(stderr, "cannot run %s as user %u: %s\n", args[0], static_cast<unsigned>(account->uid),
                             std::strerror(errno));
                _exit(127);
            }
            prctl(PR_SET_PDEATHSIG, SIGTERM);  // a change of user clears it
        }
        if (getppid() != parent) {
            _exit(127);
        }
        for (int fd = 3; fd < 1024; ++fd) {
            if (fd != keepFd) {
                close(fd);
            }
        }
        for (int fd : closedFds) {
            close(fd);
        }
        execvpe(args[0], args.data(), env.data());
        std::fprintf(stderr, "cannot run %s: %s\n", args[0], std::strerror(errno));
        _exit(127);
    }
    setpgid(pid, pid);  // as the child does, so the group exists before either runs on
    return pid;
}

void stopGroup(pid_t pid)
{
    if (pid <= 0) {
        return;
    }
    kill(-pid, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (std::chrono::steady_clock::now() < deadline) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            kill(-pid, SIGKILL);  // anything the leader left behind
            return;
        }
        std::this_thread::sleep_for(10ms);
    }
    kill(-pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}
