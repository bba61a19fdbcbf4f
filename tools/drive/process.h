// Process groups of their own: started with chosen streams, ended with all they started.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

// A user and group to run a process as, in place of this process's.
struct Account {
    uid_t uid = 0;
    gid_t gid = 0;
};

// fork() and exec() with standard output on outFd and standard error in a
// file; keepFd stays open in the child, and the standard descriptors in
// closedFds are closed in it. The child leads a process group of its own
// and is ended when this process ends. Given an account, the child runs as
// its user, with its group alone (the error file is opened before).
pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::string>& environment, int outFd,
            const std::string& errPath, int keepFd = -1, const std::vector<int>& closedFds = {},
            const Account* account = nullptr);

// Ends a process group: politely first, then for certain.
void stopGroup(pid_t pid);
