// The Xft resources read from their text, any bytes that a client writes on the root.
#include "question_box/x11/desktop/xft_resources.h"

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace questionbox {

DesktopResources::DesktopResources(Display* display, const char* text, std::size_t size) : display_(display)
{
    if (text == nullptr) {
        return;
    }
    // Xrm reads up to the first NUL.
    const std::string terminated(text, size);
    XrmInitialize();
    database_ = XrmGetStringDatabase(terminated.c_str());
}

DesktopResources::~DesktopResources()
{
    if (database_ != nullptr) {
        XrmDestroyDatabase(database_);
    }
}

std::string DesktopResources::xft(const char* name, const char* className) const
{
    if (database_ == nullptr) {
        const char* value = display_ != nullptr ? XGetDefault(display_, "Xft", name) : nullptr;
        return value != nullptr ? value : "";
    }
    const std::string fullName = std::string("Xft.") + name;
    const std::string fullClass = std::string("Xft.") + className;
    char* type = nullptr;
    XrmValue value{};
    if (XrmGetResource(database_, fullName.c_str(), fullClass.c_str(), &type, &value) == True &&
        value.addr != nullptr && value.size > 0) {
        // The value's bytes, counted up to the NUL that ends them.
        return {value.addr, strnlen(value.addr, value.size)};
    }
    return "";
}

double DesktopResources::dpi() const
{
    return dpiValue(xft("dpi", "Dpi").c_str());
}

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

}  // namespace questionbox
