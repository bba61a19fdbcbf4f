// The Xft resources read from their text, any bytes that a client writes on the root.
#include "question_box/x11/xft_resources.h"

#include <cstring>

#include "question_box/x11/dpi.h"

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
