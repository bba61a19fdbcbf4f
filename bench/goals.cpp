// The benchmark's goals, and the reasons the report gives where one is
// missed.
#include "goals.h"

#include <cstdio>
#include <sstream>

#include "names.h"

namespace {

// vantrelle's question with its text may take this many times the floor.
constexpr double questionLimit = 1.05;
// The same where a screen reader wants the box on the accessibility bus.
constexpr double accessibleQuestionLimit = 1.15;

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

}  // namespace

std::vector<Goal> benchmarkGoals()
{
    return {
        {toText, floorProgram, questionLimit, toMapped, questionBoxReason},
        {toText, floorProgram, accessibleQuestionLimit, toMapped, {}, vantrelleAccessible},
        {toText, zenityQuestion, 1.0 / 3.0, "", zenityReason},
        {answerToFrame, "ref_glut_answer", 1.0},
        {idleCpu, "", 0.0},
        {resizeTrip, "ref_glx", 1.2},
        {peakMemory, "ref_glx", 1.1},
    };
}

std::string goalsTable(const Samples& samples, const std::vector<Goal>& goals)
{
    std::ostringstream out;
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
        // One more decimal than the measures' table, so that a ratio just
        // over its limit does not read as equal to it.
        char precise[32];
        std::snprintf(precise, sizeof precise, "%.3f", value);
        const bool met = value <= goal.limit;
        const std::string why = met ? "" : goal.whyMissed ? goal.whyMissed(samples) : spreadReason(samples, goal);
        out << "| " << describe(goal) << " | " << precise << " | " << (met ? "yes" : "**no**") << " | " << why
            << " |\n";
    }
    return out.str();
}
