// Rectangles of the screen as the question box reckons them, and their overlap.
#pragma once

#include <algorithm>
#include <cstdint>

namespace questionbox {

struct BoxRect {
    int x, y, width, height;

    bool contains(int px, int py) const
    {
        const std::int64_t right = std::int64_t{x} + width;
        const std::int64_t bottom = std::int64_t{y} + height;
        return px >= x && px < right && py >= y && py < bottom;
    }
    bool empty() const { return width <= 0 || height <= 0; }
    bool operator==(const BoxRect& o) const { return x == o.x && y == o.y && width == o.width && height == o.height; }
};

// The part of a that b covers; empty where they do not overlap. Reckoned in
// 64 bits, so that edges from other clients cannot overflow: the result lies
// within a, and so fits where a does.
inline BoxRect intersection(const BoxRect& a, std::int64_t bx, std::int64_t by, std::int64_t bWidth,
                            std::int64_t bHeight)
{
    const std::int64_t left = std::max<std::int64_t>(a.x, bx);
    const std::int64_t top = std::max<std::int64_t>(a.y, by);
    const std::int64_t right = std::min<std::int64_t>(std::int64_t{a.x} + a.width, bx + bWidth);
    const std::int64_t bottom = std::min<std::int64_t>(std::int64_t{a.y} + a.height, by + bHeight);
    if (right <= left || bottom <= top) {
        return {a.x, a.y, 0, 0};
    }
    return {static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
            static_cast<int>(bottom - top)};
}

inline BoxRect intersection(const BoxRect& a, const BoxRect& b)
{
    return intersection(a, b.x, b.y, b.width, b.height);
}

}  // namespace questionbox
