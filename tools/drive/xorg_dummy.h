// Xorg with the dummy video driver: each screen's configuration and the command line.
#pragma once

#include <string>
#include <vector>

// Writes the configuration into the scratch folder and gives the command;
// the server names its display on displayFd.
std::vector<std::string> xorgDummyCommand(bool twoMonitors, const std::string& scratch, int displayFd);

// What switches the two-monitor screen's second output on, once the server
// runs: commands to run on it in turn.
extern const std::vector<std::vector<std::string>> twoMonitorSetUp;
