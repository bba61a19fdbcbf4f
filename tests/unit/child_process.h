// Runs a piece of the program in a child process and collects how it ended
// and what it wrote to standard output.
#pragma once

#include <functional>
#include <string>

struct ChildResult {
    bool exited = false;  // ended through exit(), not a signal
    int status = -1;      // exit status, or the signal's number
    std::string out;
};

// The child ends with status 0 if body returns.
ChildResult runInChild(const std::function<void()>& body);
