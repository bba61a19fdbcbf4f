// The question box's scale: the dpi from the Xft.dpi resource or the desktop's XSETTINGS, watched while the box is up.
#include "question_box/x11/box.h"

#include <X11/Xatom.h>
#include <X11/Xresource.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The whole of a property, freed with XFree(); null where it is not set.
unsigned char* propertyData(Display* display, Window window, Atom property, Atom type, unsigned long& size)
{
    Atom actualType = None;
    int format = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    size = 0;
    if (XGetWindowProperty(display, window, property, 0, 0x10000, False, type, &actualType, &format, &size, &after,
                           &data) != Success ||
        actualType != type || format != 8) {
        if (data != nullptr) {
            XFree(data);
        }
        return nullptr;
    }
    return data;
}

// The Xft.dpi resource as the root window holds it now: Xlib reads the
// resources once per connection, which would miss a change while the box is
// up. Where the root holds none, Xlib's own sources (~/.Xdefaults) tell.
double resourceDpi(Display* display, int screen)
{
    unsigned long size = 0;
    unsigned char* data = propertyData(display, RootWindow(display, screen), XA_RESOURCE_MANAGER, XA_STRING, size);
    if (data == nullptr) {
        const char* value = XGetDefault(display, "Xft", "dpi");
        return value != nullptr ? std::strtod(value, nullptr) : 0.0;
    }
    const std::string text(reinterpret_cast<const char*>(data), size);
    XFree(data);
    XrmInitialize();
    XrmDatabase resources = XrmGetStringDatabase(text.c_str());
    char* type = nullptr;
    XrmValue value{};
    double dpi = 0.0;
    if (XrmGetResource(resources, "Xft.dpi", "Xft.Dpi", &type, &value) == True && value.addr != nullptr) {
        dpi = std::strtod(value.addr, nullptr);
    }
    XrmDestroyDatabase(resources);
    return dpi;
}

// The two XSETTINGS the scale is read from, 0 where the desktop gives none.
struct DesktopScale {
    double xftDpi = 0.0;  // Xft/DPI, which the settings hold in 1024ths
    int windowScale = 0;  // Gdk/WindowScalingFactor
};

// Reads the settings' wire form: a byte order, a serial and a count, then
// each setting as its type, name and serial and its value, padded to four
// bytes. Reading stops at anything that runs past the end.
class SettingsReader {
public:
    SettingsReader(const unsigned char* data, unsigned long size) : data_(data), size_(size)
    {
        bigEndian_ = size_ > 0 && data_[0] != 0;
    }

    DesktopScale scale()
    {
        DesktopScale found;
        std::uint32_t count = 0;
        if (!skip(8) || !card32(count)) {
            return found;
        }
        for (std::uint32_t i = 0; i < count; ++i) {
            std::uint8_t type = 0;
            std::uint16_t nameLength = 0;
            if (!card8(type) || !skip(1) || !card16(nameLength) || pos_ + nameLength > size_) {
                break;
            }
            const std::string name(reinterpret_cast<const char*>(data_ + pos_), nameLength);
            std::uint32_t value = 0;
            if (!skip(padded(nameLength)) || !skip(4) || !card32(value)) {
                break;
            }
            const auto integer = static_cast<std::int32_t>(value);
            if (type == integerSetting && name == "Xft/DPI" && integer > 0) {
                found.xftDpi = integer / 1024.0;
            } else if (type == integerSetting && name == "Gdk/WindowScalingFactor" && integer > 0) {
                found.windowScale = integer;
            }
            // value is a string's length or a colour's first half; their rest follows.
            if (type == stringSetting && !skip(padded(value))) {
                break;
            }
            if (type == colourSetting && !skip(4)) {
                break;
            }
        }
        return found;
    }

private:
    static constexpr std::uint8_t integerSetting = 0;
    static constexpr std::uint8_t stringSetting = 1;
    static constexpr std::uint8_t colourSetting = 2;

    static unsigned long padded(unsigned long length) { return (length + 3) & ~3UL; }

    bool skip(unsigned long count)
    {
        if (pos_ + count > size_) {
            return false;
        }
        pos_ += count;
        return true;
    }

    bool card8(std::uint8_t& value)
    {
        if (pos_ + 1 > size_) {
            return false;
        }
        value = data_[pos_++];
        return true;
    }

    bool card16(std::uint16_t& value)
    {
        std::uint8_t a = 0;
        std::uint8_t b = 0;
        if (!card8(a) || !card8(b)) {
            return false;
        }
        value = static_cast<std::uint16_t>(bigEndian_ ? (a << 8) | b : (b << 8) | a);
        return true;
    }

    bool card32(std::uint32_t& value)
    {
        std::uint16_t a = 0;
        std::uint16_t b = 0;
        if (!card16(a) || !card16(b)) {
            return false;
        }
        value = bigEndian_ ? (std::uint32_t{a} << 16) | b : (std::uint32_t{b} << 16) | a;
        return true;
    }

    const unsigned char* data_;
    unsigned long size_;
    unsigned long pos_ = 0;
    bool bigEndian_ = false;
};

// The manager's window, watched for new settings and for its end. The
// server is held while it is looked up, so that it cannot go between the
// look-up and the watch.
void findSettingsManager(Box& box)
{
    XGrabServer(box.display);
    box.desktop.settingsOwner = XGetSelectionOwner(box.display, box.desktop.settingsSelection);
    if (box.desktop.settingsOwner != None) {
        XSelectInput(box.display, box.desktop.settingsOwner, PropertyChangeMask | StructureNotifyMask);
    }
    XUngrabServer(box.display);
    XFlush(box.display);
}

DesktopScale settingsScale(const Box& box)
{
    if (box.desktop.settingsOwner == None) {
        return {};
    }
    unsigned long size = 0;
    unsigned char* data = propertyData(box.display, box.desktop.settingsOwner, box.desktop.settingsProperty,
                                       box.desktop.settingsProperty, size);
    if (data == nullptr) {
        return {};
    }
    const DesktopScale scale = SettingsReader(data, size).scale();
    XFree(data);
    return scale;
}

// The resource comes first, as in Xft itself. Of the settings, GNOME's
// Xft/DPI already holds the window scale, while a settings file written by
// hand often gives the scale beside the plain 96 dpi: the larger of the two
// is meant either way.
double desktopDpi(const Box& box)
{
    const double resource = resourceDpi(box.display, box.screen);
    if (resource > 0.0) {
        return resource;
    }
    const DesktopScale settings = settingsScale(box);
    return std::max(settings.xftDpi, 96.0 * settings.windowScale);
}

// The fonts, the labels' own font among them, the layout and the place, all
// again at the new dpi.
void scaleAgain(Box& box)
{
    if (!reopenTextFont(box)) {
        return;
    }
    closeLabels(box.display, box.labels);
    openLabels(box.display, box.screen, box.textFont, box.labels);
    layOutForMonitor(box);
    openMarkFont(box);
    moveIntoPlace(box);
    drawBox(box);
}

}  // namespace

void watchScale(Box& box)
{
    char selection[32];
    std::snprintf(selection, sizeof selection, "_XSETTINGS_S%d", box.screen);
    box.desktop.settingsSelection = XInternAtom(box.display, selection, False);
    box.desktop.settingsProperty = XInternAtom(box.display, "_XSETTINGS_SETTINGS", False);
    box.desktop.manager = XInternAtom(box.display, "MANAGER", False);
    // The resources change on the root, and a new manager says so there.
    XSelectInput(box.display, RootWindow(box.display, box.screen), PropertyChangeMask | StructureNotifyMask);
    findSettingsManager(box);
    box.dpi = desktopDpi(box);
}

bool followScale(Box& box, const XEvent& event)
{
    const Window root = RootWindow(box.display, box.screen);
    const DesktopWatch& desktop = box.desktop;
    bool changed = false;
    switch (event.type) {
    case PropertyNotify:
        changed = (event.xproperty.window == root && event.xproperty.atom == XA_RESOURCE_MANAGER) ||
                  (event.xproperty.window == desktop.settingsOwner && event.xproperty.atom == desktop.settingsProperty);
        break;
    case ClientMessage:
        changed = event.xclient.window == root && event.xclient.message_type == desktop.manager &&
                  static_cast<Atom>(event.xclient.data.l[1]) == desktop.settingsSelection;
        break;
    case DestroyNotify:
        changed = event.xdestroywindow.window == desktop.settingsOwner;
        break;
    default:
        break;
    }
    if (!changed) {
        return false;
    }
    if (event.type != PropertyNotify) {
        findSettingsManager(box);
    }
    const double dpi = desktopDpi(box);
    const bool newText = followLook(box);
    if (dpi != box.dpi || newText) {
        box.dpi = dpi;
        scaleAgain(box);
    }
    return true;
}

int scaled(const Box& box, int pixelsAt96)
{
    const double factor = box.dpi > 0.0 ? box.dpi / 96.0 : 1.0;
    return std::max(1, static_cast<int>(std::lround(pixelsAt96 * factor)));
}
