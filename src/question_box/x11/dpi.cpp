// The dpi from any source, taken only where it is sane.
#include "question_box/x11/dpi.h"

#include <clocale>
#include <cmath>
#include <cstdlib>

double saneDpi(double dpi)
{
    return std::isfinite(dpi) && dpi >= lowestDpi && dpi <= highestDpi ? dpi : 0.0;
}

// As Xft reads it, the number at the start of the value; in the C locale,
// where the process's own might take a decimal comma.
double dpiValue(const char* value)
{
    static const locale_t numbers = newlocale(LC_NUMERIC_MASK, "C", nullptr);
    if (numbers == nullptr) {
        return 0.0;
    }
    char* end = nullptr;
    const double dpi = strtod_l(value, &end, numbers);
    return end != value ? saneDpi(dpi) : 0.0;
}
