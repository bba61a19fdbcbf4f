// One run of a program, measured from outside on the benchmark's Xvfb: its
// question, its first frame, or its steady state. Each run adds its samples.
#pragma once

#include <string>
#include <vector>

#include "outside.h"
#include "server.h"
#include "statistics.h"

class Program;

class Bench {
public:
    explicit Bench(XServer& server) : server_(server), d_(server.display()) {}

    Samples samples;
    // The renderer the first program to draw printed, for the report.
    std::string renderer;

    // Exec to the question's MapNotify, and to its text on screen where it
    // has text. For the programs that go on to draw, the answer follows the
    // moment the question can take it (it has the keyboard), and the run also
    // gives the time from the answer to the triangle on screen and from exec
    // to it.
    void question(const std::string& name, const std::vector<std::string>& command, Shows shows, bool draws,
                  const std::vector<std::string>& environment);
    // Exec to the triangle on screen, for the programs that ask nothing.
    void firstFrame(const std::string& name, const std::vector<std::string>& command);
    // Idle CPU and wakeups over 5 s after the first frame, the resize round
    // trip over 100 resizes, and the peak memory.
    void steadyState(const std::string& name, const std::vector<std::string>& command, bool answerFirst);

private:
    void endWithEscape(Program& program, Window window);

    XServer& server_;
    Display* d_;
};
