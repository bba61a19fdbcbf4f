// The benchmark's passes, the programs taking turns: the start-up runs in a
// shuffled order of their own each, the steady-state runs, and the game
// mode's runs on Xorg's dummy driver.
#pragma once

#include <string>

#include "lineup.h"
#include "runs.h"

// runs start-up runs of every program in the lineup.
void startUpTurns(Bench& bench, const XServer& server, const Lineup& lineup, int runs);
// runs steady-state runs of vantrelle and of ref_glx, from dir.
void steadyStateTurns(Bench& bench, const std::string& vantrelle, const std::string& dir, int runs);
// runs game-mode runs of vantrelle and of the reference, their samples added
// to the bench's; gives what the game mode's guard costs, for the report.
std::string gameModeTurns(Bench& bench, const std::string& vantrelle, const std::string& dir, int runs);
