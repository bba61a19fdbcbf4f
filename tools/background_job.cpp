// Runs a command as a background job of a terminal of its own, with
// `stty tostop` set, as an interactive shell runs `command &`: a write to the
// terminal stops the job unless it ignores SIGTTOU. What the terminal shows
// goes to standard output, and this ends as the command ends (128 plus the
// signal where one ended it).
//   background_job COMMAND [ARG...]
#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

int statusOf(int waitStatus)
{
    return WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : 128 + WTERMSIG(waitStatus);
}

// Gone with its parent, so that a test that kills this launcher leaves no
// job behind; false when the parent has gone already.
bool dieWithParent(pid_t parent)
{
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    return getppid() == parent;
}

// The session leader, whose controlling terminal the slave becomes: it
// starts the job in a process group of its own, which is then not the
// terminal's foreground group, and waits for it.
[[noreturn]] void lead(int slave, char** command)
{
    setsid();
    ioctl(slave, TIOCSCTTY, 0);
    termios settings{};
    tcgetattr(slave, &settings);
    settings.c_lflag |= TOSTOP;
    settings.c_oflag &= ~static_cast<tcflag_t>(OPOST);  // the output as written, without CR before each LF
    tcsetattr(slave, TCSANOW, &settings);

    const pid_t leader = getpid();
    const pid_t job = fork();
    if (job == 0) {
        setpgid(0, 0);
        if (!dieWithParent(leader)) {
            _exit(127);
        }
        dup2(slave, STDOUT_FILENO);
        dup2(slave, STDERR_FILENO);
        close(slave);
        execvp(command[0], command);
        std::fprintf(stderr, "background_job: cannot run %s: %s\n", command[0], std::strerror(errno));
        _exit(127);
    }
    setpgid(job, job);  // as the job does, so that the group exists before either goes on
    close(slave);       // the relay ends when the job and what it left hold the terminal no more
    int status = 0;
    waitpid(job, &status, 0);
    _exit(statusOf(status));
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s COMMAND [ARG...]\n", argv[0]);
        return 2;
    }
    const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
        std::fprintf(stderr, "background_job: no terminal: %s\n", std::strerror(errno));
        return 1;
    }
    // Opened here, so that the slave side is held from the start: the relay
    // below takes no one holding it for the end.
    const int slave = open(ptsname(master), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave < 0) {
        std::fprintf(stderr, "background_job: no terminal: %s\n", std::strerror(errno));
        return 1;
    }
    const pid_t parent = getpid();
    const pid_t leader = fork();
    if (leader == 0) {
        if (!dieWithParent(parent)) {
            _exit(127);
        }
        lead(slave, argv + 1);
    }
    close(slave);

    // Until no one holds the slave side, when read() fails with EIO.
    char buffer[4096];
    for (ssize_t n = 0; (n = read(master, buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR);) {
        if (n > 0 && write(STDOUT_FILENO, buffer, static_cast<size_t>(n)) != n) {
            break;
        }
    }
    int status = 0;
    waitpid(leader, &status, 0);
    return statusOf(status);
}
