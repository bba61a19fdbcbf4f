// The work area that a window manager publishes, read from its raw items and checked.
#pragma once

#include "question_box/x11/box_rect.h"

#include <cstddef>
#include <cstdint>

namespace questionbox {

// The items of _NET_WORKAREA (x, y, width and height for each desktop) and
// of _NET_CURRENT_DESKTOP, as the unsigned 32-bit values that the properties
// hold: any client can set them, to anything. The current desktop's area,
// or the first one's where the index names none, cut to the monitor; the
// whole monitor where there is no area or it leaves nothing of the monitor.
BoxRect publishedWorkArea(const std::uint32_t* areas, std::size_t areaCount, const std::uint32_t* desktop,
                          std::size_t desktopCount, const BoxRect& monitor);

}  // namespace questionbox
