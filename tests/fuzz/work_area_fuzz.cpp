// libFuzzer target: the work area chosen from _NET_WORKAREA and _NET_CURRENT_DESKTOP, whose items any client sets.
#include "question_box/x11/screen/published_work_area.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace questionbox;  // the question box's names, which this exercises

namespace {

// The input: the monitor as RandR gives one (16-bit place and size), the
// count of _NET_CURRENT_DESKTOP's items, then the items of both properties.
struct Input {
    const std::uint8_t* data;
    std::size_t size;

    bool take(void* out, std::size_t bytes)
    {
        if (size < bytes) {
            return false;
        }
        if (bytes > 0) {
            std::memcpy(out, data, bytes);
        }
        data += bytes;
        size -= bytes;
        return true;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Input input{data, size};
    std::int16_t x = 0;
    std::int16_t y = 0;
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    std::uint8_t desktopCount = 0;
    if (!input.take(&x, 2) || !input.take(&y, 2) || !input.take(&width, 2) || !input.take(&height, 2) ||
        !input.take(&desktopCount, 1)) {
        return 0;
    }
    std::vector<std::uint32_t> items(input.size / 4);
    input.take(items.data(), items.size() * 4);
    const std::size_t desktops = std::min<std::size_t>(desktopCount % 4, items.size());
    // Separate arrays, so that the sanitizer sees a read past either.
    const std::vector<std::uint32_t> desktop(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(desktops));
    const std::vector<std::uint32_t> areas(items.begin() + static_cast<std::ptrdiff_t>(desktops), items.end());

    const BoxRect monitor{x, y, width, height};
    const BoxRect area = publishedWorkArea(areas.data(), areas.size(), desktop.data(), desktop.size(), monitor);
    // The area is the monitor, or a part of it that is not empty.
    const bool withinMonitor = area.x >= monitor.x && area.y >= monitor.y &&
                               std::int64_t{area.x} + area.width <= std::int64_t{monitor.x} + monitor.width &&
                               std::int64_t{area.y} + area.height <= std::int64_t{monitor.y} + monitor.height;
    if (!(area == monitor) && (!withinMonitor || area.empty())) {
        std::abort();
    }
    return 0;
}
