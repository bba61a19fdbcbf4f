// From the answer to the switched mode and to the first frame in it, for
// vantrelle and for the full-screen reference without and with the game
// mode's guard.
#include "game_mode.h"

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <sstream>

#include "drive.h"
#include "modes.h"
#include "outside.h"

using namespace std::chrono_literals;

namespace {

// These strings are also the keys that samples are stored and looked up under, so recording and
// the medians must share the same constants.
const std::string toMode = "answer → game mode, on Xorg's dummy driver (ms)";
const std::string toFrame = "answer → first full-screen frame, on Xorg's dummy driver (ms)";

// Each run is held to exactly these sizes: a server that rests in another mode than desktopMode
// fails every run at its last wait.
const DisplayMode desktopMode{1024, 768};
const DisplayMode gameMode{640, 480};

// A window of the program has the keyboard: the question, or the
// reference's bare window.
bool programHasTheKeyboard(Display* d)
{
    // The focus on any window but the root counts, whoever owns it, so the answer means something
    // only while one program runs at a time.
    Window focus = None;
    int revert = 0;
    XGetInputFocus(d, &focus, &revert);
    return focus != None && focus != PointerRoot && focus != DefaultRootWindow(d);
}

// Polls without pause, so that the resolution is one round trip.
bool pollUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout)
{
    // The deadline is looked at only after a failed try, so the condition is tested at least once,
    // even with a zero timeout, and a slow last try can overrun.
    const auto deadline = Clock::now() + timeout;
    while (!condition()) {
        if (Clock::now() >= deadline) {
            return false;
        }
    }
    return true;
}

// Both times count from the same answer, so toFrame contains toMode: a switch at 12 ms and a
// picture at 30 ms are stored as 12 and 30, not 12 and 18.
struct EntryTimes {
    double toMode = 0;
    double toFrame = 0;
};

// One run: the answer the moment the program can take it, then the mode and
// the picture polled; Escape ends the run, and the desktop's mode must be
// back before the next.
std::optional<EntryTimes> entryTimes(XServer& server, const std::vector<std::string>& command)
{
    Display* d = server.display();
    Program program(command, environmentFor(server));
    // Waiting for the focus keeps the program's start-up out of both times.
    if (!waitFor(d, 20s, [&] { return programHasTheKeyboard(d); })) {
        std::fprintf(stderr, "%s: never took the keyboard: %s\n", command[0].c_str(), program.err().c_str());
        return std::nullopt;
    }
    EntryTimes times;
    // The clock starts before the key is sent, so sending it is part of both times.
    const auto answered = Clock::now();
    typeKey(d, "y");
    const bool switched = pollUntil([&] { return currentMode(d) == gameMode; }, 20s);
    times.toMode = millisecondsSince(answered);
    // Without the switch the picture is not polled at all, which spares a failed run a second wait
    // of 20 s. Each try takes a whole capture, so this time is coarser than the one for the mode.
    const bool drawn = switched && pollUntil(
                                       [&] {
                                           const Capture picture(d, {0, 0, gameMode.width, gameMode.height});
                                           return triangleProblem(picture).empty();
                                       },
                                       20s);
    times.toFrame = millisecondsSince(answered);
    typeKey(d, "Escape");  // the picture is up, so the game-mode window has the keyboard
    if (!program.waitForExit(5s)) {
        program.signal(SIGTERM);
        program.waitForExit(5s);
    }
    // Both conditions protect the next run: a focus left over would pass for the new program's,
    // and a mode still at 640 x 480 would be timed as a switch that took almost nothing.
    if (!waitFor(d, 5s, [&] { return currentMode(d) == desktopMode && !programHasTheKeyboard(d); })) {
        std::fprintf(stderr, "%s: the desktop's mode did not come back\n", command[0].c_str());
        return std::nullopt;
    }
    // A missing picture is reported only here, after the wait for the desktop, so that a failed
    // run also leaves the server ready. Times taken at a timeout are dropped with it.
    if (!drawn) {
        std::fprintf(stderr, "%s: no full-screen picture: %s\n", command[0].c_str(), program.err().c_str());
        return std::nullopt;
    }
    return times;
}

std::string milliseconds(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f ms", value);
    return text;
}

}  // namespace

GameModeEntry measureGameModeEntry(const std::string& vantrelle, const std::string& dir, int runs)
{
    GameModeEntry entry;
    // One server serves all the runs, which is why each must restore the mode.
    XServer server(XServer::Kind::xorgDummy);
    if (!server.failure().empty()) {
        std::fprintf(stderr, "bench: no game mode measured: %s\n", server.failure().c_str());
        return entry;
    }
    const std::vector<std::pair<std::string, std::vector<std::string>>> programs = {
        {"vantrelle", {vantrelle}},
        {"ref_game_mode", {dir + "/ref_game_mode"}},
        {"ref_game_mode guarded", {dir + "/ref_game_mode", "guarded"}},
    };
    // The programs alternate within each round, so a machine that slows down over time weighs on
    // all three alike instead of on the last one.
    for (int run = 0; run < runs; ++run) {
        for (const auto& [name, command] : programs) {
            // A failed run adds to neither measure, so a program may end with fewer samples than
            // runs, but with equally many in both.
            if (const std::optional<EntryTimes> times = entryTimes(server, command)) {
                entry.samples[toMode][name].push_back(times->toMode);
                entry.samples[toFrame][name].push_back(times->toFrame);
            }
        }
    }
    const auto& frames = entry.samples[toFrame];
    // A name appears here only together with its first sample, so past this check the medians and
    // the dereferenced minimum and maximum have at least one value. On the early return the
    // samples gathered are kept and the note stays empty.
    if (frames.count("ref_game_mode") == 0 || frames.count("ref_game_mode guarded") == 0) {
        return entry;
    }
    // Guarded minus unguarded: medians of 14.2 and 11.0 ms give a cost of 3.2 ms. Spread between
    // the runs can make it negative, which the note counts as within the limit.
    const auto cost = [&](const std::string& measure) {
        return summarise(entry.samples[measure]["ref_game_mode guarded"]).median -
               summarise(entry.samples[measure]["ref_game_mode"]).median;
    };
    const double atSwitch = cost(toMode);
    const double atFrame = cost(toFrame);
    const auto [fastest, slowest] =
        std::minmax_element(frames.at("ref_game_mode").begin(), frames.at("ref_game_mode").end());
    std::ostringstream note;
    note << "\n## The game mode's guard\n\n"
         << "Before it switches the mode, the program forks its watcher, which opens a connection of its own and "
         << "reads the mode to give back, and waits for that. ref_game_mode does the program's work from the "
         << "answer on, with the guard (`guarded`) and without it, so the difference of their medians is what the "
         << "guard costs at the switch: " << milliseconds(atSwitch)
         << (atSwitch <= 5.0 ? ", within the few milliseconds (5 ms at most) that it may take"
                             : ", **more than the few milliseconds (5 ms at most) that it may take**")
         << ". Until the first frame the difference is " << milliseconds(atFrame)
         << "; it holds as well the copies of the pages that the program writes while the watcher shares them, "
         << "and without the guard the first frame itself comes anywhere from " << milliseconds(*fastest) << " to "
         << milliseconds(*slowest) << " after the answer. After that the guard costs nothing: the "
         << "watcher sleeps in a read until the program ends, and the picture's loop has nothing added.\n";
    entry.note = note.str();
    return entry;
}
