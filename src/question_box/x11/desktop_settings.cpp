// Reading the desktop's XSETTINGS wire form for the two settings the box's scale comes from.
#include "question_box/x11/desktop_settings.h"

#include <cstdint>
#include <string>

namespace {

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

}  // namespace

DesktopScale readDesktopScale(const unsigned char* data, unsigned long size)
{
    return SettingsReader(data, size).scale();
}
