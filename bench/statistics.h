// The samples of each measure, what they come to (least, median, most), and
// their numbers as the report writes them.
#pragma once

#include <map>
#include <string>
#include <vector>

// Samples of one measure for one program: by measure, then by program.
using Samples = std::map<std::string, std::map<std::string, std::vector<double>>>;

struct Summary {
    double min = 0, median = 0, max = 0;
};

// The least, the median and the most of values, which must not be empty.
Summary summarise(std::vector<double> values);
// The program's median of the measure; 0 where it has no samples of it.
double medianOf(const Samples& samples, const std::string& measure, const std::string& program);
// Whether the program has samples of the measure.
bool measured(const Samples& samples, const std::string& measure, const std::string& program);

// A time or amount: whole from 100 on, with one decimal below.
std::string formatNumber(double value);
// A ratio, with two decimals.
std::string formatRatio(double value);
