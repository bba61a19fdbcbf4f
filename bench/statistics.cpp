// The samples' summaries and the numbers' formats of the report.
#include "statistics.h"

#include <algorithm>
#include <cstdio>

Summary summarise(std::vector<double> values)
{
    // Sorts the function's own copy, so the caller's samples keep their order.
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    // An even count takes the mean of the middle two: 1, 2, 4, 9 gives 3.
    const double median = n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
    return {values.front(), median, values.back()};
}

double medianOf(const Samples& samples, const std::string& measure, const std::string& program)
{
    const auto programs = samples.find(measure);
    // Looks up without operator[], which would insert. Callers read the 0 as not measured.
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

std::string formatNumber(double value)
{
    char text[32];
    // The limit is tested before rounding: 99.96 prints as 100.0, but 100 as 100.
    std::snprintf(text, sizeof text, value >= 100 ? "%.0f" : "%.1f", value);
    return text;
}

std::string formatRatio(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}
