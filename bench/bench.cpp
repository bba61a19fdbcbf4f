// Benchmark: vantrelle beside small reference programs on one private Xvfb,
// the programs taking turns. Everything is measured from outside: the times
// from X events and screen captures seen by this harness, CPU time, wakeups
// and peak memory from /proc. It reports; it passes or fails nothing.
//   bench VANTRELLE BENCH_DIR RUNS [REPORT.md]   (the report written only when named)
// The parts: outside.h (what it sees of a program), lineup.h (the programs
// it runs), runs.h (one run measured), turns.h (the passes and their order),
// game_mode.h (the game mode's runs), statistics.h, goals.h and report.h.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "lineup.h"
#include "report.h"
#include "runs.h"
#include "server.h"
#include "turns.h"

namespace {

struct CommandLine {
    std::string vantrelle;   // the program's binary
    std::string dir;         // where the reference programs are built
    int runs = 1;            // start-up and game-mode runs of each program
    std::string reportPath;  // where the report is written; empty for none

    int steadyRuns() const { return std::max(1, runs / 5); }
};

// The command line, or nothing once the usage is printed.
std::optional<CommandLine> readCommandLine(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s VANTRELLE BENCH_DIR RUNS [REPORT.md]\n", argv[0]);
        return std::nullopt;
    }
    return CommandLine{argv[1], argv[2], std::max(1, std::atoi(argv[3])), argc > 4 ? argv[4] : ""};
}

}  // namespace

int main(int argc, char** argv)
{
    const std::optional<CommandLine> line = readCommandLine(argc, argv);
    if (!line) {
        return 2;
    }
    const std::string loadAtStart = loadAverage();
    XServer server(XServer::Kind::xvfb);
    if (!server.failure().empty()) {
        std::fprintf(stderr, "bench: %s\n", server.failure().c_str());
        return 1;
    }
    Bench bench(server);
    const Lineup lineup = lineUp(server, line->vantrelle, line->dir);

    startUpTurns(bench, server, lineup, line->runs);
    steadyStateTurns(bench, line->vantrelle, line->dir, line->steadyRuns());
    const std::string gameModeNote = gameModeTurns(bench, line->vantrelle, line->dir, line->runs);

    const std::string tables = reportTables(bench.samples, lineup.askerNames(), gameModeNote);
    std::printf("\n%s", tables.c_str());
    if (!line->reportPath.empty()) {
        writeReport(line->reportPath, {line->runs, line->steadyRuns(), bench.renderer, loadAtStart}, tables);
    }
    return 0;
}
