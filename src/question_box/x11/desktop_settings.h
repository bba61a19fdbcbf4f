// The desktop's XSETTINGS as the box reads them: the two its scale comes from.
//
// Any client can own the settings' selection and write the property, so
// the reader takes nothing in it on trust.
#pragma once

// The two XSETTINGS the scale is read from, 0 where the desktop gives none.
struct DesktopScale {
    double xftDpi = 0.0;  // Xft/DPI, which the settings hold in 1024ths
    int windowScale = 0;  // Gdk/WindowScalingFactor
};

// Reads the settings' wire form as the manager's property holds it, size
// bytes. Anything that runs past the end ends the reading; what was read
// before it counts.
DesktopScale readDesktopScale(const unsigned char* data, unsigned long size);
