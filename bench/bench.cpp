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
#include <optional>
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

// The next top-level window mapped on the server, with the time it was seen.
std::optional<Window> nextMap(Display* d, std::chrono::milliseconds timeout)
{
    const auto deadline = Clock::now() + timeout;
    while (Clock::now() < deadline) {
        while (XPending(d) > 0) {
            XEvent event;
            XNextEvent(d, &event);
            if (event.type == MapNotify) {
                return event.xmap.window;
            }
        }
        pollfd p{ConnectionNumber(d), POLLIN, 0};
        poll(&p, 1, 5);
    }
    return std::nullopt;
}

void drainEvents(Display* d)
{
    XSync(d, False);
    while (XPending(d) > 0) {
        XEvent event;
        XNextEvent(d, &event);
    }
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

const std::string toQuestion = "time to the question (ms)";
const std::string answerToFrame = "answer → first frame (ms)";
const std::string execToFrame = "exec → first frame (ms)";
// vantrelle's question may take this many times ref_glut_ask's.
constexpr double questionLimit = 1.2;
const std::string questionShare = "exec → answer, the question's share of exec → first frame (ms)";

class Bench {
public:
    explicit Bench(XServer& server) : server_(server), d_(server.display()) {}

    Samples samples;
    std::string renderer;

    // Exec to the question's MapNotify. For the programs that go on to
    // draw, the answer follows the moment the question can take it (it has
    // the keyboard), and the run also gives the time from the answer to the
    // triangle on screen and from exec to it.
    void question(const std::string& name, const std::vector<std::string>& command, bool draws,
                  const std::vector<std::string>& environment)
    {
        drainEvents(d_);
        const auto start = Clock::now();
        Program program(command, environment);
        const std::optional<Window> mapped = nextMap(d_, 20s);
        if (!mapped) {
            std::fprintf(stderr, "%s: no window within 20 s: %s\n", name.c_str(), program.err().c_str());
            return;
        }
        samples[toQuestion][name].push_back(millisecondsSince(start));
        if (!draws) {
            program.signal(SIGTERM);
            program.waitForExit(5s);
            return;
        }
        waitFor(d_, 10s, [&] { return focusedWindow(d_) == *mapped; });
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

const std::string vantrelleOnSessionBus = "vantrelle, session bus, accessibility off";

// A private session bus with no accessibility service on it; null where
// dbus-daemon is not installed.
std::unique_ptr<Program> startSessionBus(const XServer& server)
{
    const std::string socket = server.scratchPath() + "/session-bus";
    auto bus = std::make_unique<Program>(std::vector<std::string>{"dbus-daemon", "--session", "--nofork", "--nosyslog",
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

// One goal: the ratio of vantrelle's median to a reference's, against a
// limit, with what explains a miss. Without an explanation of its own, a
// goal of the same work on both sides is told by the runs' spread.
struct Goal {
    std::string measure;
    std::string reference;
    double limit;  // vantrelle / reference must be at most this
    std::function<std::string(const Samples&)> whyMissed = {};
};

// Why vantrelle misses a goal of the same work as its reference: within the
// runs' spread, or slower in every run than the reference's worst.
std::string spreadReason(const Samples& samples, const Goal& goal)
{
    const Summary ours = summarise(samples.at(goal.measure).at("vantrelle"));
    const Summary theirs = summarise(samples.at(goal.measure).at(goal.reference));
    if (ours.min <= theirs.max) {
        return "within the runs' spread: vantrelle's best run, " + formatNumber(ours.min) + ", beats " +
               goal.reference + "'s worst, " + formatNumber(theirs.max);
    }
    return "every run of vantrelle is over " + goal.reference + "'s worst, " + formatNumber(theirs.max) +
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
    out << "\n| goal | ratio of medians | met | why not |\n| --- | --- | --- | --- |\n";
    for (const Goal& goal : goals) {
        const std::string name = goal.measure + ": vantrelle ≤ " + formatRatio(goal.limit) + " × " + goal.reference;
        const auto programs = samples.find(goal.measure);
        if (programs == samples.end() || programs->second.count("vantrelle") == 0 ||
            programs->second.count(goal.reference) == 0) {
            out << "| " << name << " | not measured | | " << goal.reference << " did not run here |\n";
            continue;
        }
        const double ours = summarise(programs->second.at("vantrelle")).median;
        const double theirs = summarise(programs->second.at(goal.reference)).median;
        const double ratio = theirs > 0 ? ours / theirs : 0;
        // One more decimal than the table above, so that a ratio just over
        // its limit does not read as equal to it.
        char preciseRatio[32];
        std::snprintf(preciseRatio, sizeof preciseRatio, "%.3f", ratio);
        const bool met = ratio <= goal.limit;
        const std::string why = met ? "" : goal.whyMissed ? goal.whyMissed(samples) : spreadReason(samples, goal);
        out << "| " << name << " | " << preciseRatio << " | " << (met ? "yes" : "**no**") << " | " << why << " |\n";
    }
    return out.str();
}

double medianOf(const Samples& samples, const std::string& measure, const std::string& program)
{
    const auto programs = samples.find(measure);
    if (programs == samples.end() || programs->second.count(program) == 0) {
        return 0;
    }
    return summarise(programs->second.at(program)).median;
}

// Where vantrelle's question spends its time over ref_glut_ask's: the box's
// own work, of which one Xft font is the part measured apart.
std::string questionBoxReason(const Samples& samples)
{
    const double floor = medianOf(samples, toQuestion, "ref_glut_ask");
    const double ours = medianOf(samples, toQuestion, "vantrelle");
    const double xft = medianOf(samples, toQuestion, "ref_xft") - medianOf(samples, toQuestion, "ref_xlib");
    return "the question box's own " + formatNumber(ours - floor) + " ms over ref_glut_ask, " + formatNumber(xft) +
           " of them one Xft font (below)";
}

// Against zenity, GLUT's start-up before the question is the floor.
std::string zenityReason(const Samples& samples)
{
    const double floor = medianOf(samples, toQuestion, "ref_glut_ask");
    const double zenity = medianOf(samples, toQuestion, "zenity");
    if (zenity / 3.0 < floor) {
        return "glutInit alone, which comes first, takes " + formatNumber(floor) + " ms (ref_glut_ask), over a third " +
               "of zenity's " + formatNumber(zenity) + " ms (below)";
    }
    return questionBoxReason(samples);
}

// Why the question cannot come three times sooner than zenity's: the program
// must initialise GLUT first, and that alone is the floor.
std::string floorNote(const Samples& samples)
{
    const std::string& measure = toQuestion;
    const double floor = medianOf(samples, measure, "ref_glut_ask");
    const double zenity = medianOf(samples, measure, "zenity");
    const double bare = medianOf(samples, measure, "ref_xlib");
    if (floor <= 0 || zenity <= 0) {
        return "";
    }
    std::ostringstream note;
    note << "\n## The question against zenity\n\n"
         << "ref_glut_ask does only what vantrelle must do before it can ask (glutInit, the display mode, one bare "
         << "window) and takes " << formatNumber(floor) << " ms, against " << formatNumber(bare)
         << " ms for the bare window alone. freeglut 3.4's glutInit opens GLX as it starts, which loads Mesa's "
         << "libGLX_mesa, its swrast DRI driver and LLVM, some forty shared libraries (`strace -e openat` on "
         << "ref_glut_ask lists them). Three times faster than zenity (" << formatNumber(zenity) << " ms) would be "
         << formatNumber(zenity / 3.0) << " ms"
         << (zenity / 3.0 < floor ? ", below that floor: the goal cannot be met while GLUT is initialised before "
                                    "the question, which the start-up order requires.\n"
                                  : ".\n");
    const double ours = medianOf(samples, measure, "vantrelle");
    const double xft = medianOf(samples, measure, "ref_xft");
    if (ours > 0 && xft > 0) {
        note << "\n## The question box's own cost\n\n"
             << "vantrelle asks " << formatNumber(ours - floor) << " ms after ref_glut_ask (ratio "
             << formatRatio(ours / floor) << "). That is the question box: its own connection, fontconfig's start-up "
             << "on Xft's first font, the measuring and the window's properties. ref_xft, a bare window with one Xft "
             << "font, takes " << formatNumber(xft - bare) << " ms longer than ref_xlib: fontconfig reading "
             << "/etc/fonts and its caches, the price of antialiased text (xmessage, with core fonts, does not pay "
             << "it).";
        const double allowance = questionLimit * floor - floor;
        if (ours > questionLimit * floor) {
            note << " The goal leaves the box " << formatNumber(allowance) << " ms over ref_glut_ask; one Xft font "
                 << "alone (ref_xft against ref_xlib) takes " << formatNumber(xft - bare)
                 << " of them, so the rest of the box has " << formatNumber(allowance - (xft - bare))
                 << " ms, and it takes " << formatNumber(ours - floor - (xft - bare)) << ".";
        }
        note << "\n";
    }
    return note.str();
}

// Where vantrelle's time from exec to the first frame goes, beside the
// reference that does the same around a question of no cost, and plain GLX.
// What the accessibility switch costs a desktop without a screen reader.
std::string accessibilityNote(const Samples& samples)
{
    const double without = medianOf(samples, questionShare, "vantrelle");
    const double with = medianOf(samples, questionShare, vantrelleOnSessionBus);
    if (without <= 0 || with <= 0) {
        return "";
    }
    std::ostringstream note;
    note << "\n## Accessibility off\n\n"
         << "The box loads ATK and its AT-SPI bridge only when accessibility is on, so a session without it links "
         << "and loads none of them. With no session bus it looks at two variables; on a session bus without the "
         << "accessibility service it asks the bus once, after the window is mapped, whether a screen reader wants "
         << "it (libdbus, loaded for that). Until the box has the keyboard: " << formatNumber(without)
         << " ms without a bus, " << formatNumber(with) << " ms with one (ratio " << formatRatio(with / without)
         << "); to the window's mapping, " << formatNumber(medianOf(samples, toQuestion, "vantrelle")) << " and "
         << formatNumber(medianOf(samples, toQuestion, vantrelleOnSessionBus)) << " ms.\n";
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
        bool draws;                                 // answered, it goes on to the triangle
        std::vector<std::string> environment = {};  // environmentFor(server) when empty
    };
    std::vector<Asker> askers = {
        {"vantrelle", {vantrelle}, true},
        {"ref_glut_answer", {dir + "/ref_glut_answer"}, true},
        {"ref_glut_ask", {dir + "/ref_glut_ask"}, false},
        {"ref_xlib", {dir + "/ref_xlib"}, false},
        {"ref_xft", {dir + "/ref_xft"}, false},
    };
    // vantrelle, with no session bus above, as on a desktop without a screen
    // reader: a session bus whose accessibility service is not running. The
    // box then asks the bus once whether accessibility is on, and loads
    // nothing more.
    const std::unique_ptr<Program> sessionBus = startSessionBus(server);
    if (sessionBus != nullptr) {
        std::vector<std::string> withBus = environmentFor(server);
        withBus.push_back("DBUS_SESSION_BUS_ADDRESS=" + busAddress(*sessionBus));
        askers.push_back({vantrelleOnSessionBus, {vantrelle}, true, withBus});
    }
    if (installed("zenity")) {
        askers.push_back({"zenity", {"zenity", "--question", "--text=" + facts::question}, false});
    }
    if (installed("xmessage")) {
        askers.push_back({"xmessage", {"xmessage", "-buttons", "Yes,No", facts::question}, false});
    }
    const std::vector<std::pair<std::string, std::vector<std::string>>> drawers = {
        {"ref_glx", {dir + "/ref_glx"}},
        {"ref_glut", {dir + "/ref_glut"}},
    };

    std::printf("Start-up: %d runs of each program, taking turns\n", runs);
    std::fflush(stdout);
    for (int run = 0; run < runs; ++run) {
        for (const Asker& asker : askers) {
            bench.question(asker.name, asker.command, asker.draws,
                           asker.environment.empty() ? environmentFor(server) : asker.environment);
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
        {toQuestion, "ref_glut_ask", questionLimit, questionBoxReason},
        {toQuestion, "zenity", 1.0 / 3.0, zenityReason},
        {answerToFrame, "ref_glut_answer", 1.2},
        {"resize round trip, median of 100 (ms)", "ref_glx", 1.2},
        {"peak memory (MiB)", "ref_glx", 1.1},
    };
    std::string table = report(bench.samples, goals);
    table += floorNote(bench.samples);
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
