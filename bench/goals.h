// The benchmark's goals, each a median of vantrelle's against a limit, and
// their table: met or not, and why not.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "statistics.h"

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

// Every goal the report checks.
std::vector<Goal> benchmarkGoals();
// The goals' table: each goal's value, whether it is met, and why not.
std::string goalsTable(const Samples& samples, const std::vector<Goal>& goals);
