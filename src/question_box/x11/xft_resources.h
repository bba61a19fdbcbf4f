// The Xft resources that a desktop publishes for its programs, read with Xlib's resource manager.
//
// Any client can write the root's resources, so every value is the
// caller's to check.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xresource.h>

#include <cstddef>
#include <string>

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
