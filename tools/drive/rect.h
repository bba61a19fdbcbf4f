// A rectangle of the screen: in root coordinates, or within a capture.
#pragma once

#include <string>

struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
};

// WIDTHxHEIGHT+X+Y, as X geometry is written.
inline std::string describe(const Rect& r)
{
    return std::to_string(r.width) + "x" + std::to_string(r.height) + "+" + std::to_string(r.x) + "+" +
           std::to_string(r.y);
}

inline bool inside(const Rect& inner, const Rect& outer)
{
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}
