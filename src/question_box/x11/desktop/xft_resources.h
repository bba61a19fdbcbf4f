// The Xft resources that a desktop publishes for its programs, read with Xlib's resource manager, and the dpi checked.
//
// Any client can write the root's resources, so every value is the
// caller's to check.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xresource.h>

#include <cstddef>
#include <string>

namespace questionbox {

// The range of dpi that a screen can have. Anything else (nan, inf, zero, a
// negative or a huge value) is a mistake or an attack on the box, which
// would draw itself too small to read, larger than any screen, or not at all.
constexpr double lowestDpi = 24.0;
constexpr double highestDpi = 960.0;

// The dpi where it is finite and in range; 0, for unset, otherwise.
double saneDpi(double dpi);

// A resource's value as a dpi ("96", "192.5"), read the same in every
// locale; 0 where it is no number or not sane.
double dpiValue(const char* value);

class DesktopResources {
public:
    // The resources' text, size bytes and not terminated, as the root's
    // RESOURCE_MANAGER holds it; where the root holds none (text is null),
    // Xlib's own sources for the display (~/.Xdefaults) tell.
    DesktopResources(Display* display, const char* text, std::size_t size);
    ~DesktopResources();
    DesktopResources(const DesktopResources&) = delete;
    DesktopResources& operator=(const DesktopResources&) = delete;

    // Xft.<name>, of class Xft.<className>; empty where it is not set.
    std::string xft(const char* name, const char* className) const;
    // Xft.dpi; 0 where it is not set or not sane.
    double dpi() const;

private:
    Display* display_;
    XrmDatabase database_ = nullptr;
};

}  // namespace questionbox
