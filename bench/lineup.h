// The programs the benchmark runs: vantrelle in its rows (font caches,
// session bus, accessibility), the reference programs, and the other dialogs
// installed here; with the private buses some of them run on.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "outside.h"
#include "program.h"
#include "scratch.h"
#include "server.h"

// fontconfig's caches as a user finds them: the system's and the user's
// written; a fresh account's, with only the system's; none at all.
enum class FontCaches { written, freshAccount, empty };

// A program that asks the question, in a row of its own.
struct Asker {
    std::string name;
    std::vector<std::string> command;
    Shows shows;
    bool draws = false;                           // answered, it goes on to the triangle
    FontCaches fontCaches = FontCaches::written;  // as set up anew for each run
    std::vector<std::string> environment = {};    // entries over environmentFor(server)
};

struct Lineup {
    std::vector<Asker> askers;
    // The programs that ask nothing and draw at once: name, command.
    std::vector<std::pair<std::string, std::vector<std::string>>> drawers;
    // The private buses the askers that name them run on; null where not
    // started.
    std::unique_ptr<Program> sessionBus;
    std::unique_ptr<Program> accessibilityBus;
    // The desktop portals of the rows beside one, each with its bus.
    std::vector<std::unique_ptr<Program>> portals;

    std::vector<std::string> askerNames() const;
};

// Every program that can run here: vantrelle's binary, and dir, where the
// reference programs are built. The buses are started on server.
Lineup lineUp(const XServer& server, const std::string& vantrelle, const std::string& dir);

// The environment for one run of the asker: the server's, with the asker's
// entries, and its font caches set up in scratch.
std::vector<std::string> askerEnvironment(const XServer& server, const Asker& asker, const ScratchDir& scratch);
