// Fuzz target: the desktop's XSETTINGS as any client can write them, read for the box's scale.
#include "question_box/x11/desktop/settings.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace questionbox;  // the question box's names, which this exercises

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const DesktopScale scale = readDesktopScale(data, size);
    // What is read is a setting that was there, or unset.
    if (!std::isfinite(scale.xftDpi) || scale.xftDpi < 0.0 || scale.windowScale < 0) {
        std::abort();
    }
    return 0;
}
