// The cost of the game mode's guard, measured from outside on Xorg's dummy
// driver, which can switch modes as Xvfb cannot.
#pragma once

#include <string>

#include "statistics.h"

struct GameModeEntry {
    // Milliseconds by measure, then by program: from the answer to the
    // switched mode, and to the first frame in it.
    Samples samples;
    // What the guard costs, for the report; empty when nothing was measured.
    std::string note;
};

// Runs vantrelle and the reference without and with the guard, taking turns.
GameModeEntry measureGameModeEntry(const std::string& vantrelle, const std::string& dir, int runs);
