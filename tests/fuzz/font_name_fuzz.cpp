// A fuzz target for reading a Pango font description, as any XSETTINGS manager may publish it in Gtk/FontName.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "question_box/x11/text/desktop_font.h"

using namespace questionbox;  // the question box's names, which this exercises

// Whatever the bytes, the description's parts stay in their ranges.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const FontDescription description = parseFontDescription(reinterpret_cast<const char*>(data), size);
    const bool inRange = description.size >= 0.0 && description.size <= 1000.0 && description.weight >= 100 &&
                         description.weight <= 1000 && description.width >= 50 && description.width <= 200;
    if (!inRange) {
        std::abort();
    }
    for (const auto& family : description.families) {
        if (family.empty() || family.size() > size) {
            std::abort();
        }
    }
    return 0;
}
