// Benchmark: vantrelle beside small reference programs on one private Xvfb,
// the programs taking turns. Everything is measured from outside: the times
// from X events and screen captures seen by this harness, CPU time, wakeups
// and peak memory from /proc. It reports; it passes or fails nothing.
//   bench VANTRELLE BENCH_DIR RUNS [REPORT.md]   (the report written only when named)
#include <poll.h>
#include <unistd.h>

#include <signal.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <numeric>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "drive.h"
#include "game_mode.h"

using namespace std::chrono_literals;

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A top-level window as the root's events describe it: with no window
// manager, a child of the root, whose place they give in root coordinates.
struct Mapped {
    Window window = None;
    Rect area{};
};

// The next top-level window mapped on the server, where the events before
// its map placed it. Knowing its place from them, the first capture can
// follow the map at once, with no round trip to ask for it.
std::optional<Mapped> nextPlacedMap(Display* d, std::chrono::milliseconds timeout)
{
    std::map<Window, Rect> placed;
    const auto deadline = Clock::now() + timeout;
    while (Clock::now() < deadline) {
        while (XPending(d) > 0) {
            XEvent event;
            XNextEvent(d, &event);
            if (event.type == CreateNotify) {
                const XCreateWindowEvent& e = event.xcreatewindow;
                placed[e.window] = {e.x + e.border_width, e.y + e.border_width, e.width, e.height};
            } else if (event.type == ConfigureNotify) {
                const XConfigureEvent& e = event.xconfigure;
                placed[e.window] = {e.x + e.border_width, e.y + e.border_width, e.width, e.height};
            } else if (event.type == MapNotify) {
                const auto where = placed.find(event.xmap.window);
                return Mapped{event.xmap.window,
                              where != placed.end() ? where->second : geometryOnRoot(d, event.xmap.window)};
            }
        }
        pollfd p{ConnectionNumber(d), POLLIN, 0};
        poll(&p, 1, 5);
    }
    return std::nullopt;
}

// The next top-level window mapped on the server.
std::optional<Window> nextMap(Display* d, std::chrono::milliseconds timeout)
{
    const std::optional<Mapped> mapped = nextPlacedMap(d, timeout);
    return mapped ? std::optional<Window>(mapped->window) : std::nullopt;
}

void drainEvents(Display* d)
{
    XSync(d, False);
    while (XPending(d) > 0) {
        XEvent event;
        XNextEvent(d, &event);
    }
}

// What a question looks like once it is shown: a bare window once mapped; a
// dialog once its text's ink is on screen; the question box once both its
// labels are (it draws them last).
enum class Shows { window, text, labels };

// Ink enough for a line of text, more than a dialog's borders leave.
constexpr int textInk = 100;

bool shown(Shows shows, const Capture& picture)
{
    switch (shows) {
    case Shows::window:
        return true;
    case Shows::text:
        return inkPixels(picture, {0, 0, picture.area().width, picture.area().height}) >= textInk;
    case Shows::labels:
        return questionLabelsShown(picture);
    }
    return false;
}

// Polls the window's pixels without pause until it shows what it should, and
// gives the time the capture that first showed it was asked for: the server
// had it on screen by then, or within that one capture (about 1 ms).
std::optional<Clock::time_point> pollUntilShown(Display* d, const Rect& where, Shows shows,
                                                std::chrono::milliseconds timeout)
{
    const auto deadline = Clock::now() + timeout;
    while (Clock::now() < deadline) {
        const auto asked = Clock::now();
        if (shown(shows, Capture(d, where))) {
            return asked;
        }
    }
    return std::nullopt;
}

// Polls the window's pixels without pause until the triangle is right for
// its size; the polling bounds the resolution to one capture (about 1 ms).
bool pollForTriangle(Display* d, Window w, std::chrono::milliseconds timeout)
{
    const auto deadline = Clock::now() + timeout;
    while (Clock::now() < deadline) {
        if (triangleProblem(Capture(d, geometryOnRoot(d, w))).empty()) {
            return true;
        }
    }
    return false;
}

long peakMemoryKiB(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::stol(line.substr(6));
        }
    }
    return -1;
}

// Samples of one measure for one program.
using Samples = std::map<std::string, std::map<std::string, std::vector<double>>>;

struct Summary {
    double min = 0, median = 0, max = 0;
};

Summary summarise(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    const double median = n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
    return {values.front(), median, values.back()};
}

const std::string toMapped = "exec → the question mapped (ms)";
const std::string toText = "exec → the question shown with its text (ms)";
const std::string answerToFrame = "answer → first frame (ms)";
const std::string execToFrame = "exec → first frame (ms)";
// The least a program pays that initialises GLUT before it asks: glutInit,
// then a bare window mapped.
const std::string floorProgram = "ref_glut_ask";
// The floor with fontconfig's set-up on a thread beside glutInit.
const std::string fontconfigFloor = "ref_glut_ask_fontconfig";
// vantrelle's question with its text may take this many times the floor.
constexpr double questionLimit = 1.05;
// The same where a screen reader wants the box on the accessibility bus.
constexpr double accessibleQuestionLimit = 1.15;
// fontconfig's caches as a user finds them: the system's and the user's
// written; a fresh account's, with only the system's; none at all.
enum class FontCaches { written, freshAccount, empty };
const std::string freshAccount = "vantrelle, a fresh account's font caches";
const std::string noFontCaches = "vantrelle, fontconfig's caches empty";
const std::string zenityQuestion = "zenity --question";
const std::string questionShare = "exec → answer, the question's share of exec → first frame (ms)";

class Bench {
public:
    explicit Bench(XServer& server) : server_(server), d_(server.display()) {}

    Samples samples;
    std::string renderer;

    // Exec to the question's MapNotify, and to its text on screen where it
    // has text. For the programs that go on to draw, the answer follows the
    // moment the question can take it (it has the keyboard), and the run also
    // gives the time from the answer to the triangle on screen and from exec
    // to it.
    void question(const std::string& name, const std::vector<std::string>& command, Shows shows, bool draws,
                  const std::vector<std::string>& environment)
    {
        drainEvents(d_);
        const auto start = Clock::now();
        Program program(command, environment);
        const std::optional<Mapped> mapped = nextPlacedMap(d_, 20s);
        if (!mapped) {
            std::fprintf(stderr, "%s: no window within 20 s: %s\n", name.c_str(), program.err().c_str());
            return;
        }
        samples[toMapped][name].push_back(millisecondsSince(start));
        if (shows != Shows::window) {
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
        waitFor(d_, 10s, [&] { return focusedWindow(d_) == mapped->window; });
        drainEvents(d_);
        const auto answered = Clock::now();
        typeKey(d_, "n");
        const std::optional<Window> window = nextMap(d_, 20s);
        if (window && pollForTriangle(d_, *window, 20s)) {
            samples[answerToFrame][name].push_back(millisecondsSince(answered));
            samples[execToFrame][name].push_back(millisecondsSince(start));
            samples[questionShare][name].push_back(std::chrono::duration<double, std::milli>(answered - start).count());
        }
        if (window) {
            endWithEscape(program, *window);
        }
    }

    // Exec to the triangle on screen, for the programs that ask nothing.
    void firstFrame(const std::string& name, const std::vector<std::string>& command)
    {
        drainEvents(d_);
        const auto start = Clock::now();
        Program program(command, environmentFor(server_));
        const std::optional<Window> window = nextMap(d_, 20s);
        if (window && pollForTriangle(d_, *window, 20s)) {
            samples[execToFrame][name].push_back(millisecondsSince(start));
        }
        if (window) {
            endWithEscape(program, *window);
        }
    }

    // Idle CPU and wakeups over 5 s after the first frame, the resize round
    // trip over 100 resizes, and the peak memory.
    void steadyState(const std::string& name, const std::vector<std::string>& command, bool answerFirst)
    {
        drainEvents(d_);
        Program program(command, environmentFor(server_));
        std::optional<Window> window = nextMap(d_, 20s);
        if (window && answerFirst) {
            QuestionButtons box;
            waitFor(d_, 10s, [&] { return findQuestionButtons(d_, *window, box); });
            drainEvents(d_);
            typeKey(d_, "n");
            window = nextMap(d_, 20s);
        }
        if (!window || !pollForTriangle(d_, *window, 20s)) {
            std::fprintf(stderr, "%s: no first frame: %s\n", name.c_str(), program.err().c_str());
            return;
        }
        const ProcessUsage before = processUsage(program.pid());
        std::this_thread::sleep_for(5s);  // the idle window being measured
        const ProcessUsage after = processUsage(program.pid());
        samples["idle CPU over 5 s (ticks)"][name].push_back(static_cast<double>(after.ticks - before.ticks));
        samples["idle wakeups over 5 s"][name].push_back(static_cast<double>(after.switches - before.switches));

        std::vector<double> trips;
        for (int i = 0; i < 100; ++i) {
            const int width = i % 2 == 0 ? 420 : facts::window.width;
            const auto start = Clock::now();
            XResizeWindow(d_, *window, static_cast<unsigned>(width), static_cast<unsigned>(facts::window.height));
            XFlush(d_);
            const bool drawn = pollForTriangle(d_, *window, 10s) && geometryOnRoot(d_, *window).width == width;
            if (drawn) {
                trips.push_back(millisecondsSince(start));
            }
        }
        if (!trips.empty()) {
            samples["resize round trip, median of 100 (ms)"][name].push_back(summarise(trips).median);
        }
        samples["peak memory (MiB)"][name].push_back(static_cast<double>(peakMemoryKiB(program.pid())) / 1024.0);
        endWithEscape(program, *window);
    }

private:
    void endWithEscape(Program& program, Window window)
    {
        if (renderer.empty() && program.out().find('\n') != std::string::npos) {
            std::istringstream lines(program.out());
            std::getline(lines, renderer);
            std::getline(lines, renderer);
        }
        movePointerInto(d_, geometryOnRoot(d_, window));
        typeKey(d_, "Escape");
        if (!program.waitForExit(5s)) {
            program.signal(SIGTERM);
            program.waitForExit(5s);
        }
        drainEvents(d_);
    }

    XServer& server_;
    Display* d_;
};

std::string cpuName()
{
    std::ifstream cpuinfo("/proc/cpuinfo");
    for (std::string line; std::getline(cpuinfo, line);) {
        if (line.rfind("model name", 0) == 0) {
            return line.substr(line.find(':') + 2);
        }
    }
    return "unknown CPU";
}

// The 1-minute load average when the run began: other work on the machine
// shifts every time in the report.
std::string loadAverage()
{
    std::ifstream loadavg("/proc/loadavg");
    std::string oneMinute = "unknown";
    loadavg >> oneMinute;
    return oneMinute;
}

// Sets an entry ("NAME=value") in the environment, in place of the one of
// that name it had.
void setEntry(std::vector<std::string>& environment, const std::string& entry)
{
    const std::string prefix = entry.substr(0, entry.find('=') + 1);
    environment.erase(std::remove_if(environment.begin(), environment.end(),
                                     [&](const std::string& e) { return e.rfind(prefix, 0) == 0; }),
                      environment.end());
    environment.push_back(entry);
}

const std::string vantrelleOnSessionBus = "vantrelle, session bus, accessibility off";
const std::string vantrelleAccessible = "vantrelle, accessibility on";
const std::string vantrelleBesidePortal = "vantrelle, desktop portal answering";
const std::string vantrelleBesideSilentPortal = "vantrelle, desktop portal silent";

// A private bus of the kind the configuration says (--session, or
// --config-file=PATH); null where dbus-daemon is not installed.
std::unique_ptr<Program> startBus(const XServer& server, const std::string& name, const std::string& configuration)
{
    const std::string socket = server.scratchPath() + "/" + name;
    auto bus =
        std::make_unique<Program>(std::vector<std::string>{"dbus-daemon", configuration, "--nofork", "--nosyslog",
                                                           "--address=unix:path=" + socket, "--print-address"},
                                  environmentFor(server));
    if (!waitFor(server.display(), 10s, [&] { return bus->out().find('\n') != std::string::npos; })) {
        return nullptr;
    }
    return bus;
}

std::string busAddress(const Program& bus)
{
    const std::string out = bus.out();
    return out.substr(0, out.find('\n'));
}

bool installed(const char* program)
{
    const std::string command = std::string("command -v ") + program + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

std::string formatNumber(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, value >= 100 ? "%.0f" : "%.1f", value);
    return text;
}

std::string formatRatio(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

// One goal: a median of vantrelle's (as it ran in one of its rows) against a limit, either as a
// ratio to a reference's median (of the same measure, or of the one named)
// or, with no reference, as the median itself; with what explains a miss.
// Without an explanation of its own, a goal of the same work on both sides
// is told by the runs' spread.
struct Goal {
    std::string measure;
    std::string reference;
    double limit;
    std::string referenceMeasure = "";  // the measure's own when empty
    std::function<std::string(const Samples&)> whyMissed = {};
    std::string program = "vantrelle";

    const std::string& theirMeasure() const { return referenceMeasure.empty() ? measure : referenceMeasure; }
};

double medianOf(const Samples& samples, const std::string& measure, const std::string& program)
{
    const auto programs = samples.find(measure);
    if (programs == samples.end() || programs->second.count(program) == 0) {
        return 0;
    }
    return summarise(programs->second.at(program)).median;
}

bool measured(const Samples& samples, const std::string& measure, const std::string& program)
{
    const auto programs = samples.find(measure);
    return programs != samples.end() && programs->second.count(program) != 0;
}

std::string describe(const Goal& goal)
{
    if (goal.reference.empty()) {
        return goal.measure + ": " + goal.program + " ≤ " + formatNumber(goal.limit);
    }
    std::string text = goal.measure + ": " + goal.program + " ≤ " + formatRatio(goal.limit) + " × " + goal.reference;
    if (!goal.referenceMeasure.empty()) {
        text += " (" + goal.referenceMeasure + ")";
    }
    return text;
}

// Why vantrelle misses a goal of the same work as its reference: within the
// runs' spread, or slower in every run than the reference's worst.
std::string spreadReason(const Samples& samples, const Goal& goal)
{
    const Summary ours = summarise(samples.at(goal.measure).at(goal.program));
    if (goal.reference.empty()) {
        return "its best run, " + formatNumber(ours.min) + ", against " + formatNumber(goal.limit);
    }
    const Summary theirs = summarise(samples.at(goal.theirMeasure()).at(goal.reference));
    if (ours.min <= theirs.max) {
        return "within the runs' spread: " + goal.program + "'s best run, " + formatNumber(ours.min) + ", beats " +
               goal.reference + "'s worst, " + formatNumber(theirs.max);
    }
    return "every run of " + goal.program + " is over " + goal.reference + "'s worst, " + formatNumber(theirs.max) +
           ": a regression to find";
}

std::string report(const Samples& samples, const std::vector<Goal>& goals)
{
    std::ostringstream out;
    out << "| measure | program | runs | min | median | max | vantrelle ÷ this |\n";
    out << "| --- | --- | --- | --- | --- | --- | --- |\n";
    for (const auto& [measure, programs] : samples) {
        const auto ours = programs.find("vantrelle");
        for (const auto& [program, values] : programs) {
            if (values.empty()) {
                continue;
            }
            const Summary s = summarise(values);
            std::string ratio = "";
            if (ours != programs.end() && program != "vantrelle" && !ours->second.empty() && s.median > 0) {
                ratio = formatRatio(summarise(ours->second).median / s.median);
            }
            out << "| " << measure << " | " << program << " | " << values.size() << " | " << formatNumber(s.min)
                << " | " << formatNumber(s.median) << " | " << formatNumber(s.max) << " | " << ratio << " |\n";
        }
    }
    out << "\n| goal | median, or ratio of medians | met | why not |\n| --- | --- | --- | --- |\n";
    for (const Goal& goal : goals) {
        if (!measured(samples, goal.measure, goal.program) ||
            (!goal.reference.empty() && !measured(samples, goal.theirMeasure(), goal.reference))) {
            out << "| " << describe(goal) << " | not measured | | "
                << (measured(samples, goal.measure, goal.program) ? goal.reference : goal.program)
                << " did not run here |\n";
            continue;
        }
        const double ours = medianOf(samples, goal.measure, goal.program);
        const double theirs = goal.reference.empty() ? 1.0 : medianOf(samples, goal.theirMeasure(), goal.reference);
        const double value = theirs > 0 ? ours / theirs : 0;
        // One more decimal than the table above, so that a ratio just over
        // its limit does not read as equal to it.
        char precise[32];
        std::snprintf(precise, sizeof precise, "%.3f", value);
        const bool met = value <= goal.limit;
        const std::string why = met ? "" : goal.whyMissed ? goal.whyMissed(samples) : spreadReason(samples, goal);
        out << "| " << describe(goal) << " | " << precise << " | " << (met ? "yes" : "**no**") << " | " << why
            << " |\n";
    }
    return out.str();
}

// Where vantrelle's question spends its time over the floor's. Its window is
// made beside glutInit, leaving only the map and one drawing after it; the
// rest is what the work beside glutInit takes from it, of which fontconfig's
// loading and set-up are the part that no question with fontconfig's fonts
// can leave out.
std::string questionBoxReason(const Samples& samples)
{
    const double floor = medianOf(samples, toMapped, floorProgram);
    const double ours = medianOf(samples, toText, "vantrelle");
    const double fontconfig = medianOf(samples, toMapped, fontconfigFloor);
    const Summary oursRuns = summarise(samples.at(toText).at("vantrelle"));
    const Summary floorRuns = summarise(samples.at(toMapped).at(floorProgram));
    std::string reason = formatNumber(ours - floor) + " ms over " + floorProgram;
    if (fontconfig > 0) {
        reason += "; fontconfig loaded and set up beside glutInit, which any question with its fonts pays, take " +
                  formatNumber(fontconfig - floor) + " ms over it on their own (" + fontconfigFloor + ": " +
                  formatRatio(fontconfig / floor) + " × the floor)";
    }
    return reason + (oursRuns.min <= floorRuns.max
                         ? "; within the runs' spread (vantrelle's best run, " + formatNumber(oursRuns.min) +
                               ", beats " + floorProgram + "'s worst, " + formatNumber(floorRuns.max) + ")"
                         : "; over " + floorProgram + "'s worst run in every run");
}

// Against zenity, GLUT's start-up before the question is the floor.
std::string zenityReason(const Samples& samples)
{
    const double floor = medianOf(samples, toMapped, floorProgram);
    const double zenity = medianOf(samples, toText, zenityQuestion);
    if (zenity / 3.0 < floor) {
        return "glutInit alone, which comes first, takes " + formatNumber(floor) + " ms (" + floorProgram +
               "), over a third of zenity's " + formatNumber(zenity) + " ms";
    }
    return questionBoxReason(samples);
}

// Each question beside the floor: what glutInit and a bare window cost. A
// program's question counts as shown with its text where it has any.
std::string floorTable(const Samples& samples, const std::vector<std::string>& askers)
{
    const double floor = medianOf(samples, toMapped, floorProgram);
    if (floor <= 0) {
        return "";
    }
    std::ostringstream out;
    out << "\n## The question against the floor\n\n"
        << floorProgram << " does only what vantrelle must do before it can ask: glutInit (freeglut 3.4 opens GLX "
        << "there, which loads Mesa's libGLX_mesa, its swrast DRI driver and LLVM), the display mode, and one bare "
        << "window mapped: " << formatNumber(floor) << " ms, the floor. " << fontconfigFloor << " adds what any "
        << "question with fontconfig's fonts pays before it can choose one, fontconfig loaded and set up, on a thread "
        << "beside glutInit. Medians; a question with text counts as shown once its text's ink is on screen (the "
           "question "
        << "box's once both labels are).\n\n"
        << "| program | mapped (ms) | ÷ floor | shown with its text (ms) | ÷ floor |\n"
        << "| --- | --- | --- | --- | --- |\n";
    for (const std::string& program : askers) {
        const double mapped = medianOf(samples, toMapped, program);
        const double text = medianOf(samples, toText, program);
        if (mapped <= 0) {
            continue;
        }
        out << "| " << program << " | " << formatNumber(mapped) << " | " << formatRatio(mapped / floor) << " | "
            << (text > 0 ? formatNumber(text) : "") << " | " << (text > 0 ? formatRatio(text / floor) : "") << " |\n";
    }
    return out.str();
}

// Where vantrelle's time from exec to the first frame goes, beside the
// reference that does the same around a question of no cost, and plain GLX.
// What the accessibility switch costs a desktop without a screen reader.
std::string accessibilityNote(const Samples& samples)
{
    const double without = medianOf(samples, toText, "vantrelle");
    const double with = medianOf(samples, toText, vantrelleOnSessionBus);
    if (without <= 0 || with <= 0) {
        return "";
    }
    std::ostringstream note;
    note << "\n## Accessibility off\n\n"
         << "The box loads ATK and its AT-SPI bridge only when accessibility is on, so a session without it links "
         << "and loads none of them. With no session bus it looks at two variables; on a session bus without the "
         << "accessibility service it asks the bus once, after the window is mapped and drawn, whether a screen "
         << "reader wants it (libdbus, loaded for that). To the box shown with its text: " << formatNumber(without)
         << " ms without a bus, " << formatNumber(with) << " ms with one (ratio " << formatRatio(with / without)
         << "); until the box has the keyboard, " << formatNumber(medianOf(samples, questionShare, "vantrelle"))
         << " and " << formatNumber(medianOf(samples, questionShare, vantrelleOnSessionBus)) << " ms.";
    const double on = medianOf(samples, toText, vantrelleAccessible);
    if (on > 0) {
        note << " With accessibility on (an accessibility bus named), the box loads the bridge and opens its "
             << "accessible objects after its first drawing: shown with its text in " << formatNumber(on) << " ms.";
    }
    note << "\n";
    return note.str();
}

std::string firstFrameNote(const Samples& samples)
{
    const double ours = medianOf(samples, execToFrame, "vantrelle");
    const double ourShare = medianOf(samples, questionShare, "vantrelle");
    const double reference = medianOf(samples, execToFrame, "ref_glut_answer");
    const double referenceShare = medianOf(samples, questionShare, "ref_glut_answer");
    const double glx = medianOf(samples, execToFrame, "ref_glx");
    const double glut = medianOf(samples, execToFrame, "ref_glut");
    if (ours <= 0 || reference <= 0 || glx <= 0 || glut <= 0) {
        return "";
    }
    std::ostringstream note;
    note << "\n## From exec to the first frame\n\n"
         << "Of vantrelle's " << formatNumber(ours) << " ms from exec to the first frame, " << formatNumber(ourShare)
         << " ms pass before the answer (glutInit, then the question until it has the keyboard) and the rest after "
         << "it; ref_glut_answer, whose question costs nothing of its own, takes " << formatNumber(referenceShare)
         << " ms before its answer and " << formatNumber(reference) << " ms in all. ref_glx asks nothing and uses no "
         << "GLUT: " << formatNumber(glx) << " ms; ref_glut, GLUT without a question, " << formatNumber(glut)
         << " ms. So vantrelle against ref_glx (" << formatRatio(ours / glx) << ") is the question's cost plus "
         << "GLUT's, and compares different work; the goals compare the same work on each side of the answer.\n";
    return note.str();
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s VANTRELLE BENCH_DIR RUNS [REPORT.md]\n", argv[0]);
        return 2;
    }
    const std::string vantrelle = argv[1];
    const std::string dir = argv[2];
    const int runs = std::max(1, std::atoi(argv[3]));
    const std::string reportPath = argc > 4 ? argv[4] : "";
    const int steadyRuns = std::max(1, runs / 5);

    const std::string loadAtStart = loadAverage();
    XServer server(XServer::Kind::xvfb);
    if (!server.failure().empty()) {
        std::fprintf(stderr, "bench: %s\n", server.failure().c_str());
        return 1;
    }
    Bench bench(server);

    struct Asker {
        std::string name;
        std::vector<std::string> command;
        Shows shows;
        bool draws = false;                           // answered, it goes on to the triangle
        FontCaches fontCaches = FontCaches::written;  // as set up anew for each run
        std::vector<std::string> environment = {};    // entries over environmentFor(server)
    };
    std::vector<Asker> askers = {
        {"vantrelle", {vantrelle}, Shows::labels, true},
        {freshAccount, {vantrelle}, Shows::labels, false, FontCaches::freshAccount},
        {noFontCaches, {vantrelle}, Shows::labels, false, FontCaches::empty},
        {"ref_glut_answer", {dir + "/ref_glut_answer"}, Shows::window, true},
        {floorProgram, {dir + "/" + floorProgram}, Shows::window},
        {fontconfigFloor, {dir + "/" + fontconfigFloor}, Shows::window},
        {"ref_xlib", {dir + "/ref_xlib"}, Shows::window},
        {"ref_xft", {dir + "/ref_xft"}, Shows::window},
    };
    // vantrelle, with no session bus above, as on a desktop without a screen
    // reader: a session bus whose accessibility service is not running. The
    // box then asks the bus once whether accessibility is on, and loads
    // nothing more.
    const std::unique_ptr<Program> sessionBus = startBus(server, "session-bus", "--session");
    if (sessionBus != nullptr) {
        askers.push_back({vantrelleOnSessionBus,
                          {vantrelle},
                          Shows::labels,
                          true,
                          FontCaches::written,
                          {"DBUS_SESSION_BUS_ADDRESS=" + busAddress(*sessionBus)}});
    }
    // vantrelle where a screen reader wants it: an accessibility bus with
    // AT-SPI's own configuration, named by AT_SPI_BUS_ADDRESS. The box opens
    // its accessible objects and the bridge once it is drawn.
    const std::string accessibilityConfiguration = "/usr/share/defaults/at-spi2/accessibility.conf";
    std::unique_ptr<Program> accessibilityBus;
    if (sessionBus != nullptr && access(accessibilityConfiguration.c_str(), R_OK) == 0) {
        accessibilityBus = startBus(server, "accessibility-bus", "--config-file=" + accessibilityConfiguration);
    }
    if (accessibilityBus != nullptr) {
        askers.push_back({vantrelleAccessible,
                          {vantrelle},
                          Shows::labels,
                          false,
                          FontCaches::written,
                          {"DBUS_SESSION_BUS_ADDRESS=" + busAddress(*sessionBus),
                           "AT_SPI_BUS_ADDRESS=" + busAddress(*accessibilityBus)}});
    }
    // vantrelle beside the desktop portal, on a session bus of its own: one
    // that answers the box's appearance at once, and one that never answers,
    // which the box waits for no longer than its bound. Both prefer light,
    // as the rows time the labels drawn dark on a light face.
    std::vector<std::unique_ptr<Program>> portals;
    for (const auto& [row, mode] :
         {std::pair{vantrelleBesidePortal, "twice"}, std::pair{vantrelleBesideSilentPortal, "silent"}}) {
        std::unique_ptr<Program> bus = startBus(server, std::string("portal-bus-") + mode, "--session");
        if (bus == nullptr || access((dir + "/ref_portal").c_str(), X_OK) != 0) {
            continue;
        }
        const std::string address = "DBUS_SESSION_BUS_ADDRESS=" + busAddress(*bus);
        const std::string settings = server.scratchPath() + "/portal-" + mode;
        writeFile(settings, "color-scheme 2\ncontrast 0\n");
        std::vector<std::string> environment = environmentFor(server);
        setEntry(environment, address);
        auto portal =
            std::make_unique<Program>(std::vector<std::string>{dir + "/ref_portal", settings, mode}, environment);
        if (waitFor(server.display(), 10s, [&] { return portal->out().find("ready\n") != std::string::npos; })) {
            askers.push_back({row, {vantrelle}, Shows::labels, false, FontCaches::written, {address}});
        }
        portals.push_back(std::move(portal));
        portals.push_back(std::move(bus));
    }
    // Other dialogs with the same question, each timed to its text on screen.
    if (access((dir + "/ref_sdl_ask").c_str(), X_OK) == 0) {
        askers.push_back({"SDL_ShowMessageBox", {dir + "/ref_sdl_ask"}, Shows::text});
    }
    if (installed("zenity")) {
        askers.push_back({zenityQuestion, {"zenity", "--question", "--text=" + facts::question}, Shows::text});
    }
    if (installed("xmessage")) {
        askers.push_back({"xmessage", {"xmessage", "-buttons", "Yes,No", facts::question}, Shows::text});
    }
    const std::vector<std::pair<std::string, std::vector<std::string>>> drawers = {
        {"ref_glx", {dir + "/ref_glx"}},
        {"ref_glut", {dir + "/ref_glut"}},
    };

    std::printf("Start-up: %d runs of each program, taking turns\n", runs);
    std::fflush(stdout);
    // Each run takes the programs in an order of its own, so that none
    // always follows the same one: the server may still be tidying up after
    // a program that drew, say, or the disk after fontconfig's scan of every
    // font. A fixed seed gives the same orders each time.
    std::vector<size_t> order(askers.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::mt19937 shuffler(20);
    for (int run = 0; run < runs; ++run) {
        std::shuffle(order.begin(), order.end(), shuffler);
        for (const size_t turn : order) {
            const Asker& asker = askers[turn];
            const ScratchDir scratch;
            std::vector<std::string> environment = environmentFor(server);
            for (const std::string& entry : asker.environment) {
                setEntry(environment, entry);
            }
            if (asker.fontCaches == FontCaches::freshAccount) {
                setEntry(environment, "HOME=" + scratch.path());
                setEntry(environment, "XDG_CACHE_HOME=" + scratch.path() + "/.cache");
            } else if (asker.fontCaches == FontCaches::empty) {
                setEntry(environment, fontconfigWithEmptyCaches(scratch));
            }
            bench.question(asker.name, asker.command, asker.shows, asker.draws, environment);
        }
        for (const auto& [name, command] : drawers) {
            bench.firstFrame(name, command);
        }
    }
    std::printf("Steady state: %d runs of 5 s idle and 100 resizes each\n", steadyRuns);
    std::fflush(stdout);
    for (int run = 0; run < steadyRuns; ++run) {
        bench.steadyState("vantrelle", {vantrelle}, true);
        bench.steadyState("ref_glx", {dir + "/ref_glx"}, false);
    }

    std::printf("Game mode: %d runs of each full-screen program on Xorg's dummy driver\n", runs);
    std::fflush(stdout);
    const GameModeEntry gameModeEntry = measureGameModeEntry(vantrelle, dir, runs);
    bench.samples.insert(gameModeEntry.samples.begin(), gameModeEntry.samples.end());

    const std::vector<Goal> goals = {
        {toText, floorProgram, questionLimit, toMapped, questionBoxReason},
        {toText, floorProgram, accessibleQuestionLimit, toMapped, {}, vantrelleAccessible},
        {toText, zenityQuestion, 1.0 / 3.0, "", zenityReason},
        {answerToFrame, "ref_glut_answer", 1.0},
        {"idle CPU over 5 s (ticks)", "", 0.0},
        {"resize round trip, median of 100 (ms)", "ref_glx", 1.2},
        {"peak memory (MiB)", "ref_glx", 1.1},
    };
    std::vector<std::string> askerNames;
    for (const Asker& asker : askers) {
        askerNames.push_back(asker.name);
    }
    std::string table = report(bench.samples, goals);
    table += floorTable(bench.samples, askerNames);
    table += firstFrameNote(bench.samples);
    table += accessibilityNote(bench.samples);
    table += gameModeEntry.note;
    std::printf("\n%s", table.c_str());
    if (reportPath.empty()) {
        return 0;
    }

    char date[32];
    const std::time_t now = std::time(nullptr);
    std::strftime(date, sizeof date, "%Y-%m-%d", std::gmtime(&now));
    std::ofstream out(reportPath);
    out << "# Benchmarks\n\n"
        << "Made by `scripts/bench --write` on " << date << ": " << runs << " start-up runs and " << steadyRuns
        << " steady-state runs of each program on one private Xvfb, the programs taking turns. "
        << "A program that asks and then draws is answered the moment its question has the keyboard.\n\n"
        << "- CPU: " << cpuName() << " (" << std::thread::hardware_concurrency() << " threads)\n"
        << "- Renderer: " << (bench.renderer.empty() ? "unknown" : bench.renderer) << "\n"
        << "- Load average at the start (1 minute): " << loadAtStart << "\n\n"
        << table;
    std::printf("\nWritten to %s\n", reportPath.c_str());
    return 0;
}
