// What the desktop publishes for its programs' looks: the XSETTINGS manager's settings now, and the Xft resources.
#include "question_box/x11/desktop/settings.h"
#include "question_box/x11/box.h"

#include <X11/Xatom.h>

#include <algorithm>
#include <cstring>

namespace questionbox {

namespace {

// The whole of a property, freed with XFree(); null where it is not set or
// is not of the type and format.
unsigned char* propertyBytes(Display* display, Window window, Atom property, Atom type, unsigned long& size)
{
    Atom actualType = None;
    int format = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    size = 0;
    // The length counts four-byte units, so up to 262144 bytes are read in one request. Format 8
    // makes size a count of bytes.
    if (XGetWindowProperty(display, window, property, 0, 0x10000, False, type, &actualType, &format, &size, &after,
                           &data) != Success ||
        actualType != type || format != 8) {
        // Xlib can hand back a buffer even where the type or format does not match, so it is freed
        // here.
        if (data != nullptr) {
            XFree(data);
        }
        size = 0;
        return nullptr;
    }
    return data;
}

}  // namespace

DesktopSettings::DesktopSettings(const Box& box)
{
    // With no manager the list stays empty, so text() and integer() give null for every name.
    if (box.desktop.settingsOwner == None) {
        return;
    }
    unsigned long size = 0;
    unsigned char* data = propertyBytes(box.display, box.desktop.settingsOwner, box.desktop.settingsProperty,
                                        box.desktop.settingsProperty, size);
    if (data == nullptr) {
        return;
    }
    settings_ = readDesktopSettings(data, size);
    XFree(data);
}

// The first setting that matches in both name and type. An integer stored under a name asked for
// as text counts as not set. The pointer leads into settings_, so it must not outlive this object.
const DesktopSetting* DesktopSettings::find(const char* name, bool isText) const
{
    const auto found = std::find_if(settings_.begin(), settings_.end(), [&](const DesktopSetting& setting) {
        return setting.isText == isText && setting.name == name;
    });
    return found != settings_.end() ? &*found : nullptr;
}

const std::string* DesktopSettings::text(const char* name) const
{
    const DesktopSetting* setting = find(name, true);
    return setting != nullptr ? &setting->text : nullptr;
}

DesktopScale DesktopSettings::scale() const
{
    return scaleOf(settings_);
}

const int* DesktopSettings::integer(const char* name) const
{
    const DesktopSetting* setting = find(name, false);
    return setting != nullptr ? &setting->integer : nullptr;
}

DesktopResources desktopResources(const Box& box, bool fresh)
{
    if (!fresh) {
        // This string belongs to Xlib and must not be freed. It does not follow later changes of
        // the property, so a reader reacting to a change has to pass fresh.
        const char* read = XResourceManagerString(box.display);
        return {box.display, read, read != nullptr ? std::strlen(read) : 0};
    }
    unsigned long size = 0;
    unsigned char* data =
        propertyBytes(box.display, RootWindow(box.display, box.screen), XA_RESOURCE_MANAGER, XA_STRING, size);
    // Copied with its size, so that the X buffer can be freed before the result is built.
    const std::string text = data != nullptr ? std::string(reinterpret_cast<const char*>(data), size) : "";
    if (data != nullptr) {
        XFree(data);
    }
    // Here data is only compared, its memory being freed already. Null marks a property that could
    // not be read, as against one that is set but empty.
    return {box.display, data != nullptr ? text.data() : nullptr, text.size()};
}

}  // namespace questionbox
