// The report's tables and notes from the samples, and the report file with
// the machine it ran on.
#include "report.h"

#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>
#include <thread>

#include "goals.h"
#include "names.h"

namespace {

// Every measure of every program: runs, least, median, most, and vantrelle's
// median over this one's.
std::string measuresTable(const Samples& samples)
{
    std::ostringstream out;
    out << "| measure | program | runs | min | median | max | vantrelle ÷ this |\n";
    out << "| --- | --- | --- | --- | --- | --- | --- |\n";
    for (const auto& [measure, programs] : samples) {
        // Looked up once per measure, as vantrelle may have no samples of some. It is then the end
        // iterator, and the ratio column stays blank for that measure.
        const auto ours = programs.find("vantrelle");
        for (const auto& [program, values] : programs) {
            // summarise needs at least one value, so a program with an empty list gets no row.
            if (values.empty()) {
                continue;
            }
            const Summary s = summarise(values);
            std::string ratio = "";
            // Above 1, vantrelle's median is the larger: 30 ms against 20 ms gives 1.50. Its own
            // row has no ratio, and neither has a program whose median is 0, as an idle count can
            // be, since that would divide by zero.
            if (ours != programs.end() && program != "vantrelle" && !ours->second.empty() && s.median > 0) {
                ratio = formatRatio(summarise(ours->second).median / s.median);
            }
            out << "| " << measure << " | " << program << " | " << values.size() << " | " << formatNumber(s.min)
                << " | " << formatNumber(s.median) << " | " << formatNumber(s.max) << " | " << ratio << " |\n";
        }
    }
    return out.str();
}

// Each question beside the floor: what glutInit and a bare window cost. A
// program's question counts as shown with its text where it has any.
std::string floorTable(const Samples& samples, const std::vector<std::string>& askers)
{
    // medianOf gives 0 for a program without samples, so 0 here means that the floor was not
    // measured. The whole section is then left out, because every ratio in it divides by this
    // number.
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
        // A program whose window was not timed gets no row. The text's time is optional: one run
        // with Shows::window has no samples of it, and its last two cells stay blank.
        if (mapped <= 0) {
            continue;
        }
        // With a floor of 40 ms, a window mapped at 50 ms and text shown at 60 ms read 1.25 and
        // 1.50: the text's time too is divided by the floor's mapped time.
        out << "| " << program << " | " << formatNumber(mapped) << " | " << formatRatio(mapped / floor) << " | "
            << (text > 0 ? formatNumber(text) : "") << " | " << (text > 0 ? formatRatio(text / floor) : "") << " |\n";
    }
    return out.str();
}

// Where vantrelle's time from exec to the first frame goes, beside the
// reference that does the same around a question of no cost, and plain GLX.
std::string firstFrameNote(const Samples& samples)
{
    const double ours = medianOf(samples, execToFrame, "vantrelle");
    const double ourShare = medianOf(samples, questionShare, "vantrelle");
    const double reference = medianOf(samples, execToFrame, "ref_glut_answer");
    const double referenceShare = medianOf(samples, questionShare, "ref_glut_answer");
    const double glx = medianOf(samples, execToFrame, "ref_glx");
    const double glut = medianOf(samples, execToFrame, "ref_glut");
    // The note sets four first-frame times side by side and is dropped unless it has them all. The
    // two shares are not tested here: Bench::question adds a share in the same step as its
    // first-frame time.
    if (ours <= 0 || reference <= 0 || glx <= 0 || glut <= 0) {
        return "";
    }
    std::ostringstream note;
    // Each figure is a median taken on its own over the runs, so the time before the answer and
    // the time in all need not come from the same run.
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

// What the accessibility switch costs a desktop without a screen reader.
std::string accessibilityNote(const Samples& samples)
{
    const double without = medianOf(samples, toText, "vantrelle");
    const double with = medianOf(samples, toText, vantrelleOnSessionBus);
    // Both medians are needed for the ratio; without either of them there is no note.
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
    // The run with accessibility on is an extra. Without samples of it the note ends after the
    // comparison above, and the closing newline is added either way.
    const double on = medianOf(samples, toText, vantrelleAccessible);
    if (on > 0) {
        note << " With accessibility on (an accessibility bus named), the box loads the bridge and opens its "
             << "accessible objects after its first drawing: shown with its text in " << formatNumber(on) << " ms.";
    }
    note << "\n";
    return note.str();
}

// The processor's name from the first matching line of /proc/cpuinfo, which repeats its entry for
// each logical processor.
std::string cpuName()
{
    std::ifstream cpuinfo("/proc/cpuinfo");
    for (std::string line; std::getline(cpuinfo, line);) {
        // Searching backwards from position 0 can match only at the start of the line, which makes
        // this a prefix test.
        if (line.rfind("model name", 0) == 0) {
            // The 2 steps over the colon and the space after it: "model name : Example 3000" gives
            // "Example 3000".
            return line.substr(line.find(':') + 2);
        }
    }
    // Reached when the file cannot be read or has no such line, as on some architectures.
    return "unknown CPU";
}

}  // namespace

std::string loadAverage()
{
    std::ifstream loadavg("/proc/loadavg");
    std::string oneMinute = "unknown";
    // Takes the first field alone: "0.42 0.36 0.30 1/512 1234" gives "0.42". If nothing can be
    // read the string keeps its "unknown", so the report still has a value to print.
    loadavg >> oneMinute;
    return oneMinute;
}

std::string reportTables(const Samples& samples, const std::vector<std::string>& askers,
                         const std::string& gameModeNote)
{
    // The order of these calls is the order of the report. The floor, first-frame and
    // accessibility sections each bring their own blank line and heading, or come back empty when
    // their medians are missing, so they are appended without a check.
    std::string tables = measuresTable(samples);
    tables += goalsTable(samples, benchmarkGoals());
    tables += floorTable(samples, askers);
    tables += firstFrameNote(samples);
    tables += accessibilityNote(samples);
    tables += gameModeNote;
    return tables;
}

void writeReport(const std::string& path, const ReportHeading& heading, const std::string& tables)
{
    // Ten characters and the terminating null fit easily. The date is in UTC, so near midnight it
    // can differ from the local one.
    char date[32];
    const std::time_t now = std::time(nullptr);
    std::strftime(date, sizeof date, "%Y-%m-%d", std::gmtime(&now));
    // Opening the stream this way empties an existing file, so each report replaces the last one
    // whole.
    std::ofstream out(path);
    out << "# Benchmarks\n\n"
        << "Made by `scripts/bench --write` on " << date << ": " << heading.runs << " start-up runs and "
        << heading.steadyRuns << " steady-state runs of each program on one private Xvfb, the programs taking turns. "
        << "A program that asks and then draws is answered the moment its question has the keyboard.\n\n"
        << "- CPU: " << cpuName() << " (" << std::thread::hardware_concurrency() << " threads)\n"
        << "- Renderer: " << (heading.renderer.empty() ? "unknown" : heading.renderer) << "\n"
        << "- Load average at the start (1 minute): " << heading.loadAtStart << "\n\n"
        << tables;
    std::printf("\nWritten to %s\n", path.c_str());
}
