// The work area of the current desktop, from the window manager's published items, within the monitor.
#include "question_box/x11/screen/published_work_area.h"

namespace questionbox {

BoxRect publishedWorkArea(const std::uint32_t* areas, std::size_t areaCount, const std::uint32_t* desktop,
                          std::size_t desktopCount, const BoxRect& monitor)
{
    const std::size_t desktops = areaCount / 4;
    if (desktops == 0) {
        return monitor;
    }
    // The index is tested against the count of areas before it is used, so
    // that no index wraps the arithmetic past the end.
    const std::size_t current = desktopCount > 0 && desktop[0] < desktops ? desktop[0] : 0;
    const std::uint32_t* area = areas + 4 * current;
    const BoxRect free = intersection(monitor, area[0], area[1], area[2], area[3]);
    return free.empty() ? monitor : free;
}

}  // namespace questionbox
