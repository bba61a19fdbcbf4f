// A recording stand-in for the GL, GLU and GLUT calls the program makes, and a
// scripted answer for its question box.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <GL/glut.h>

struct StandIn {
    std::vector<std::string> calls;  // "name(arg, ...)", numbers in full precision
    bool gameModePossible = false;
    // What glutGameModeGet(GLUT_GAME_MODE_ACTIVE) answers: set by
    // glutEnterGameMode(), cleared by glutLeaveGameMode().
    bool gameModeActive = false;
    // What onXwayland() answers.
    bool xwayland = false;
    bool questionAnswer = false;
    const char* vendor = "Vendor";
    const char* renderer = "Renderer";
    const char* version = "Version";
    // Also writes each call to standard output, interleaved with the program's
    // own output, for tests that read a child process's output.
    bool echoToStdout = false;
};

// The stand-in's state, reset to the above by resetStandIn().
StandIn& standIn();
void resetStandIn();

// How a recorded call shows a function handed to GLUT: by its address, which
// a test compares with the function it expects.
template <typename R, typename... Params>
std::string functionName(R (*function)(Params...))
{
    return "function@" + std::to_string(reinterpret_cast<std::uintptr_t>(function));
}
