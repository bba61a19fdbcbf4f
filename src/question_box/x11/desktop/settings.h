// The desktop's XSETTINGS as the box reads them, and its Xft resources.
//
// Any client can own the settings' selection and write the property, so
// the reader takes nothing in it on trust.
#pragma once

#include <string>
#include <vector>

#include "question_box/x11/desktop/xft_resources.h"

namespace questionbox {

struct Box;

// A string or integer setting; colours are passed over.
struct DesktopSetting {
    std::string name;
    bool isText = false;
    std::string text;
    int integer = 0;
};

// Reads the settings' wire form as the manager's property holds it, size
// bytes. Anything that runs past the end ends the reading; what was read
// before it counts.
std::vector<DesktopSetting> readDesktopSettings(const unsigned char* data, unsigned long size);

// The two XSETTINGS the scale is read from, 0 where the desktop gives none.
struct DesktopScale {
    double xftDpi = 0.0;  // Xft/DPI, which the settings hold in 1024ths
    int windowScale = 0;  // Gdk/WindowScalingFactor
};
DesktopScale readDesktopScale(const unsigned char* data, unsigned long size);
DesktopScale scaleOf(const std::vector<DesktopSetting>& settings);

// What the desktop's XSETTINGS manager publishes now: a setting's string or
// integer, null where it is not set or of another type.
class DesktopSettings {
public:
    explicit DesktopSettings(const Box& box);
    const std::string* text(const char* name) const;
    const int* integer(const char* name) const;
    DesktopScale scale() const;

private:
    const DesktopSetting* find(const char* name, bool isText) const;

    std::vector<DesktopSetting> settings_;
};

// The Xft resources of the root window's RESOURCE_MANAGER, read afresh
// where fresh is true, else as Xlib read them when the box connected.
DesktopResources desktopResources(const Box& box, bool fresh);

}  // namespace questionbox
