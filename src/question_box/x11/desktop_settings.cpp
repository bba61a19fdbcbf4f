// What the desktop publishes for its programs' looks: the XSETTINGS manager's strings and integers, and the Xft
// resources.
#include "question_box/x11/box.h"

#include <X11/Xatom.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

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
    if (XGetWindowProperty(display, window, property, 0, 0x10000, False, type, &actualType, &format, &size, &after,
                           &data) != Success ||
        actualType != type || format != 8) {
        if (data != nullptr) {
            XFree(data);
        }
        size = 0;
        return nullptr;
    }
    return data;
}

// The settings' wire form: a byte order, a serial and a count, then each
// setting as its type, name and serial and its value, padded to four bytes.
// Reading stops at anything that runs past the end.
class Wire {
public:
    Wire(const unsigned char* data, unsigned long size) : data_(data), size_(size)
    {
        bigEndian_ = size_ > 0 && data_[0] != 0;
    }

    bool skip(unsigned long count)
    {
        if (count > size_ - pos_) {
            return false;
        }
        pos_ += count;
        return true;
    }

    bool card8(std::uint8_t& value)
    {
        if (pos_ >= size_) {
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

    // A string of the length, padded to four bytes.
    bool text(unsigned long length, std::string& value)
    {
        if (length > size_ - pos_) {
            return false;
        }
        value.assign(reinterpret_cast<const char*>(data_ + pos_), length);
        return skip(padded(length));
    }

private:
    static unsigned long padded(unsigned long length) { return (length + 3) & ~3UL; }

    const unsigned char* data_;
    unsigned long size_;
    unsigned long pos_ = 0;
    bool bigEndian_ = false;
};

constexpr std::uint8_t integerSetting = 0;
constexpr std::uint8_t stringSetting = 1;
constexpr std::uint8_t colourSetting = 2;

}  // namespace

DesktopSettings::DesktopSettings(const Box& box)
{
    if (box.desktop.settingsOwner == None) {
        return;
    }
    unsigned long size = 0;
    unsigned char* data = propertyBytes(box.display, box.desktop.settingsOwner, box.desktop.settingsProperty,
                                        box.desktop.settingsProperty, size);
    if (data == nullptr) {
        return;
    }
    Wire wire(data, size);
    std::uint32_t count = 0;
    if (wire.skip(8) && wire.card32(count)) {
        for (std::uint32_t i = 0; i < count; ++i) {
            std::uint8_t type = 0;
            std::uint16_t nameLength = 0;
            Setting setting;
            std::uint32_t value = 0;
            if (!wire.card8(type) || !wire.skip(1) || !wire.card16(nameLength) ||
                !wire.text(nameLength, setting.name) || !wire.skip(4) || !wire.card32(value)) {
                break;
            }
            // value is an integer, a string's length or a colour's first half.
            if (type == integerSetting) {
                setting.integer = static_cast<std::int32_t>(value);
            } else if (type == stringSetting) {
                setting.isText = true;
                if (!wire.text(value, setting.text)) {
                    break;
                }
            } else if (type != colourSetting || !wire.skip(4)) {
                break;
            }
            if (type != colourSetting) {
                settings_.push_back(std::move(setting));
            }
        }
    }
    XFree(data);
}

const DesktopSettings::Setting* DesktopSettings::find(const char* name, bool isText) const
{
    const auto found = std::find_if(settings_.begin(), settings_.end(), [&](const Setting& setting) {
        return setting.isText == isText && setting.name == name;
    });
    return found != settings_.end() ? &*found : nullptr;
}

const std::string* DesktopSettings::text(const char* name) const
{
    const Setting* setting = find(name, true);
    return setting != nullptr ? &setting->text : nullptr;
}

const int* DesktopSettings::integer(const char* name) const
{
    const Setting* setting = find(name, false);
    return setting != nullptr ? &setting->integer : nullptr;
}

DesktopResources::DesktopResources(const Box& box, bool fresh) : display_(box.display)
{
    std::string text;
    if (fresh) {
        unsigned long size = 0;
        unsigned char* data =
            propertyBytes(box.display, RootWindow(box.display, box.screen), XA_RESOURCE_MANAGER, XA_STRING, size);
        if (data == nullptr) {
            return;
        }
        text.assign(reinterpret_cast<const char*>(data), size);
        XFree(data);
    } else if (const char* read = XResourceManagerString(box.display)) {
        text = read;
    } else {
        return;
    }
    XrmInitialize();
    database_ = XrmGetStringDatabase(text.c_str());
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
        const char* value = XGetDefault(display_, "Xft", name);
        return value != nullptr ? value : "";
    }
    const std::string fullName = std::string("Xft.") + name;
    const std::string fullClass = std::string("Xft.") + className;
    char* type = nullptr;
    XrmValue value{};
    if (XrmGetResource(database_, fullName.c_str(), fullClass.c_str(), &type, &value) == True &&
        value.addr != nullptr && value.size > 0) {
        return {value.addr, strnlen(value.addr, value.size)};
    }
    return "";
}
