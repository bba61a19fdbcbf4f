// The benchmark's report: the table of every measure, the goals, the notes
// that explain them, and the whole written as docs/benchmarks.md.
#pragma once

#include <string>
#include <vector>

#include "statistics.h"

// The 1-minute load average when the run began: other work on the machine
// shifts every time in the report.
std::string loadAverage();

// The report's tables and notes, as printed: askers are the rows of the
// programs that ask, in the order the floor's table lists them; the game
// mode's note goes last.
std::string reportTables(const Samples& samples, const std::vector<std::string>& askers,
                         const std::string& gameModeNote);

// What the report's heading says of the pass and the machine.
struct ReportHeading {
    int runs = 0;
    int steadyRuns = 0;
    std::string renderer;
    std::string loadAtStart;
};

// Writes the report to path: its heading, then the tables; says so on
// standard output.
void writeReport(const std::string& path, const ReportHeading& heading, const std::string& tables);
