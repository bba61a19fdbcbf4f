// fork() with standard output redirected to a pipe that the parent drains.
#include "child_process.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

// The parent drains the pipe to its end before it waits, so a child that writes more than the pipe
// holds cannot leave both blocked.
ChildResult runInChild(const std::function<void()>& body)
{
    int fds[2];
    if (pipe(fds) != 0) {
        std::perror("pipe");
        std::abort();
    }
    // Text still buffered here would be copied by fork() and show up in the child's output too.
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], STDOUT_FILENO);
        close(fds[0]);
        close(fds[1]);
        body();
        std::fflush(stdout);
        _exit(0);
    }
    // While the parent held this write end, read() would never see the end.
    close(fds[1]);
    ChildResult result;
    char buffer[4096];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) {
        result.out.append(buffer, static_cast<size_t>(n));
    }
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    result.exited = WIFEXITED(status);
    result.status = result.exited ? WEXITSTATUS(status) : WTERMSIG(status);
    return result;
}
