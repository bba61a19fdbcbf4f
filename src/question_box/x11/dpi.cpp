// The dpi from the resources' text and from any other source, taken only where it is sane.
#include "question_box/x11/dpi.h"

#include <X11/Xlib.h>
#include <X11/Xresource.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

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

double resourceDpi(const char* resources, std::size_t size)
{
    // Xrm reads up to the first NUL.
    const std::string text(resources, size);
    XrmInitialize();
    XrmDatabase database = XrmGetStringDatabase(text.c_str());
    char* type = nullptr;
    XrmValue value{};
    double dpi = 0.0;
    if (database != nullptr && XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value) == True &&
        value.addr != nullptr && value.size > 0) {
        // The value's bytes, counted up to the NUL that ends them.
        dpi = dpiValue(std::string(value.addr, strnlen(value.addr, value.size)).c_str());
    }
    XrmDestroyDatabase(database);
    return dpi;
}
