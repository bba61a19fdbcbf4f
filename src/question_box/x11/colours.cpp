// The question box's colour table, and the colours made from it for the box's colormap.
#include "question_box/x11/box.h"
#include "question_box/x11/xft_library.h"

#include <cstddef>

namespace {

struct ColourValue {
    Colour colour;
    unsigned long rgb;
};

// As 0xRRGGBB values: on a true-colour screen Xft makes their pixels without
// asking the server, where named colours cost a round trip each.
constexpr ColourValue colourTable[colourCount] = {
    {background, 0xefefef},   {foreground, 0x202020}, {buttonFace, 0xfafafa}, {buttonPressed, 0xd0d0d0},
    {buttonBorder, 0x8a8a8a}, {focusRing, 0x3465a4},  {iconDisc, 0x3465a4},   {iconMark, 0xffffff},
};

// Every colour once, in the order of their names, so that a missing or moved
// entry fails the build instead of painting a part black.
constexpr bool inNameOrder()
{
    for (std::size_t i = 0; i < colourCount; ++i) {
        if (static_cast<std::size_t>(colourTable[i].colour) != i) {
            return false;
        }
    }
    return true;
}
static_assert(inNameOrder(), "the colour table must name every colour once, in the order of enum Colour");

}  // namespace

bool allocateColours(Box& box)
{
    for (; box.coloursAllocated < colourCount; ++box.coloursAllocated) {
        const unsigned long rgb = colourTable[box.coloursAllocated].rgb;
        const auto channel = [rgb](int shift) { return static_cast<unsigned short>(((rgb >> shift) & 0xff) * 0x101); };
        const XRenderColor value{channel(16), channel(8), channel(0), 0xffff};
        if (xft().XftColorAllocValue(box.display, box.visual, box.colormap, &value,
                                     &box.colours[box.coloursAllocated]) == False) {
            return false;
        }
    }
    return true;
}

void freeColours(Box& box)
{
    for (int i = 0; i < box.coloursAllocated; ++i) {
        xft().XftColorFree(box.display, box.visual, box.colormap, &box.colours[i]);
    }
    box.coloursAllocated = 0;
}
