// Xorg with the dummy video driver: each screen's configuration and the command line.
#pragma once

#include <string>
#include <vector>

#include "server.h"

// Writes the configuration of the kind's screens into the scratch folder and
// gives the command; the server names its display on displayFd.
std::vector<std::string> xorgDummyCommand(XServer::Kind kind, const std::string& scratch, int displayFd);

// What switches the two-monitor screen's second output on, once the server
// runs: commands to run on it in turn.
extern const std::vector<std::vector<std::string>> twoMonitorSetUp;
