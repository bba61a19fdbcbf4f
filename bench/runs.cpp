// The benchmark's runs of a program: started, answered where it asks, timed
// to what it shows, and ended with Escape.
#include "runs.h"

#include <signal.h>

#include <cstdio>
#include <optional>
#include <sstream>
#include <thread>

#include "drive.h"
#include "names.h"

using namespace std::chrono_literals;

void Bench::question(const std::string& name, const std::vector<std::string>& command, Shows shows, bool draws,
                     const std::vector<std::string>& environment)
{
    // Maps left over from the program before would otherwise be taken for this one's window.
    drainEvents(d_);
    // Read before the program is started, so that starting the process counts too.
    const auto start = Clock::now();
    Program program(command, environment);
    const std::optional<Mapped> mapped = nextPlacedMap(d_, 20s);
    if (!mapped) {
        std::fprintf(stderr, "%s: no window within 20 s: %s\n", name.c_str(), program.err().c_str());
        return;
    }
    samples[toMapped][name].push_back(millisecondsSince(start));
    if (shows != Shows::window) {
        // Uses the time the successful capture was asked for, so that the capture's own duration
        // is not added. A missing text costs only this sample: the run goes on to the answer.
        const std::optional<Clock::time_point> shownAt = pollUntilShown(d_, mapped->area, shows, 10s);
        if (!shownAt) {
            std::fprintf(stderr, "%s: no text within 10 s of its window\n", name.c_str());
        } else {
            samples[toText][name].push_back(std::chrono::duration<double, std::milli>(*shownAt - start).count());
        }
    }
    if (!draws) {
        program.signal(SIGTERM);
        program.waitForExit(5s);
        return;
    }
    // A key typed before the question has the keyboard could miss it.
    waitFor(d_, 10s, [&] { return focusedWindow(d_) == mapped->window; });
    // Drained before the clock is read: the next map seen is then the one that follows the answer,
    // and the draining is not timed.
    drainEvents(d_);
    const auto answered = Clock::now();
    typeKey(d_, "n");
    const std::optional<Window> window = nextMap(d_, 20s);
    // The three samples are added together or not at all. An answer at 60 ms and a triangle at 95
    // ms give about 35, 95 and 60.
    if (window && pollForTriangle(d_, *window, 20s)) {
        samples[answerToFrame][name].push_back(millisecondsSince(answered));
        samples[execToFrame][name].push_back(millisecondsSince(start));
        samples[questionShare][name].push_back(std::chrono::duration<double, std::milli>(answered - start).count());
    }
    if (window) {
        endWithEscape(program, *window);
    }
}

void Bench::firstFrame(const std::string& name, const std::vector<std::string>& command)
{
    drainEvents(d_);
    const auto start = Clock::now();
    Program program(command, environmentFor(server_));
    const std::optional<Window> window = nextMap(d_, 20s);
    if (window && pollForTriangle(d_, *window, 20s)) {
        samples[execToFrame][name].push_back(millisecondsSince(start));
    }
    // A window that never showed its triangle adds no sample but is still closed.
    if (window) {
        endWithEscape(program, *window);
    }
}

void Bench::steadyState(const std::string& name, const std::vector<std::string>& command, bool answerFirst)
{
    drainEvents(d_);
    Program program(command, environmentFor(server_));
    std::optional<Window> window = nextMap(d_, 20s);
    if (window && answerFirst) {
        QuestionButtons box;
        // The answer is not timed here, so the wait is for the buttons to be found, not for the
        // keyboard.
        waitFor(d_, 10s, [&] { return findQuestionButtons(d_, *window, box); });
        drainEvents(d_);
        typeKey(d_, "n");
        window = nextMap(d_, 20s);
    }
    if (!window || !pollForTriangle(d_, *window, 20s)) {
        std::fprintf(stderr, "%s: no first frame: %s\n", name.c_str(), program.err().c_str());
        return;
    }
    // The counters are running totals; only their difference belongs to the idle time.
    const ProcessUsage before = processUsage(program.pid());
    std::this_thread::sleep_for(5s);  // the idle window being measured
    const ProcessUsage after = processUsage(program.pid());
    samples[idleCpu][name].push_back(static_cast<double>(after.ticks - before.ticks));
    samples[idleWakeups][name].push_back(static_cast<double>(after.switches - before.switches));

    std::vector<double> trips;
    for (int i = 0; i < 100; ++i) {
        const int width = i % 2 == 0 ? 420 : facts::window.width;
        const auto start = Clock::now();
        XResizeWindow(d_, *window, static_cast<unsigned>(width), static_cast<unsigned>(facts::window.height));
        // Xlib buffers requests, and an unsent resize would lengthen the trip.
        XFlush(d_);
        // The old picture is also right for the old size, so the width must be checked as well.
        const bool drawn = pollForTriangle(d_, *window, 10s) && geometryOnRoot(d_, *window).width == width;
        if (drawn) {
            trips.push_back(millisecondsSince(start));
        }
    }
    if (!trips.empty()) {
        // One sample per run: the report's median is a median of these medians.
        samples[resizeTrip][name].push_back(summarise(trips).median);
    }
    // Read while the process lives, as its /proc entry goes with it. 51200 KiB becomes 50 MiB.
    samples[peakMemory][name].push_back(static_cast<double>(peakMemoryKiB(program.pid())) / 1024.0);
    endWithEscape(program, *window);
}

void Bench::endWithEscape(Program& program, Window window)
{
    if (renderer.empty() && program.out().find('\n') != std::string::npos) {
        std::istringstream lines(program.out());
        // The second read overwrites the first, keeping the second line. If there is none,
        // renderer stays empty and a later program can fill it.
        std::getline(lines, renderer);
        std::getline(lines, renderer);
    }
    // With no window manager to give the window the focus, keys go where the pointer is.
    movePointerInto(d_, geometryOnRoot(d_, window));
    typeKey(d_, "Escape");
    if (!program.waitForExit(5s)) {
        program.signal(SIGTERM);
        program.waitForExit(5s);
    }
    drainEvents(d_);
}
