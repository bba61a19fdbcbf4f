// The desktop's XSETTINGS read from their wire form, any bytes that a client writes there.
#include <cstdint>
#include <utility>

#include "question_box/x11/desktop/settings.h"

namespace questionbox {

namespace {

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

std::vector<DesktopSetting> readDesktopSettings(const unsigned char* data, unsigned long size)
{
    std::vector<DesktopSetting> settings;
    Wire wire(data, size);
    std::uint32_t count = 0;
    if (!wire.skip(8) || !wire.card32(count)) {
        return settings;
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint8_t type = 0;
        std::uint16_t nameLength = 0;
        DesktopSetting setting;
        std::uint32_t value = 0;
        if (!wire.card8(type) || !wire.skip(1) || !wire.card16(nameLength) || !wire.text(nameLength, setting.name) ||
            !wire.skip(4) || !wire.card32(value)) {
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
            settings.push_back(std::move(setting));
        }
    }
    return settings;
}

DesktopScale scaleOf(const std::vector<DesktopSetting>& settings)
{
    DesktopScale found;
    for (const DesktopSetting& setting : settings) {
        if (setting.isText || setting.integer <= 0) {
            continue;
        }
        if (setting.name == "Xft/DPI") {
            found.xftDpi = setting.integer / 1024.0;
        } else if (setting.name == "Gdk/WindowScalingFactor") {
            found.windowScale = setting.integer;
        }
    }
    return found;
}

DesktopScale readDesktopScale(const unsigned char* data, unsigned long size)
{
    return scaleOf(readDesktopSettings(data, size));
}

}  // namespace questionbox
