// The order the benchmark's programs take their turns in, and the passes
// that announce themselves on standard output.
#include "turns.h"

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <random>
#include <vector>

#include "game_mode.h"

void startUpTurns(Bench& bench, const XServer& server, const Lineup& lineup, int runs)
{
    std::printf("Start-up: %d runs of each program, taking turns\n", runs);
    std::fflush(stdout);
    // Each run takes the programs in an order of its own, so that none
    // always follows the same one: the server may still be tidying up after
    // a program that drew, say, or the disk after fontconfig's scan of every
    // font. A fixed seed gives the same orders each time.
    std::vector<size_t> order(lineup.askers.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::mt19937 shuffler(20);
    for (int run = 0; run < runs; ++run) {
        std::shuffle(order.begin(), order.end(), shuffler);
        for (const size_t turn : order) {
            const Asker& asker = lineup.askers[turn];
            const ScratchDir scratch;
            bench.question(asker.name, asker.command, asker.shows, asker.draws,
                           askerEnvironment(server, asker, scratch));
        }
        for (const auto& [name, command] : lineup.drawers) {
            bench.firstFrame(name, command);
        }
    }
}

void steadyStateTurns(Bench& bench, const std::string& vantrelle, const std::string& dir, int runs)
{
    std::printf("Steady state: %d runs of 5 s idle and 100 resizes each\n", runs);
    std::fflush(stdout);
    for (int run = 0; run < runs; ++run) {
        bench.steadyState("vantrelle", {vantrelle}, true);
        bench.steadyState("ref_glx", {dir + "/ref_glx"}, false);
    }
}

std::string gameModeTurns(Bench& bench, const std::string& vantrelle, const std::string& dir, int runs)
{
    std::printf("Game mode: %d runs of each full-screen program on Xorg's dummy driver\n", runs);
    std::fflush(stdout);
    const GameModeEntry gameModeEntry = measureGameModeEntry(vantrelle, dir, runs);
    bench.samples.insert(gameModeEntry.samples.begin(), gameModeEntry.samples.end());
    return gameModeEntry.note;
}
