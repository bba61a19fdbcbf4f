// The cost of the game mode's guard, measured from outside on Xorg's dummy
// driver, which can switch modes as Xvfb cannot.
#pragma once

#include <map>
#include <string>
#include <vector>

struct GameModeEntry {
    // Milliseconds by measure, then by program: from the answer to the
    // switched mode, and to the first frame in it.
    std::map<std::string, std::map<std::string, std::vector<double>>> samples;
    // What the guard costs, for the report; empty when nothing was measured.
    std::string note;
};

// Runs vantrelle and the reference without and with the guard, taking turns.
GameModeEntry measureGameModeEntry(const std::string& vantrelle, const std::string& dir, int runs);
