// The question box's colour schemes, and the colours made from them for the box's colormap.
#include "question_box/x11/box.h"
#include "question_box/x11/libraries/libraries.h"
#include "question_box/x11/window/window.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

namespace questionbox {

namespace {

struct ColourValue {
    Colour colour;
    unsigned long rgb;
};

constexpr int schemeCount = 4;

// As 0xRRGGBB values: on a true-colour screen Xft makes their pixels without
// asking the server, where named colours cost a round trip each. Text keeps
// a contrast of at least 4.5:1 on whatever it is drawn on, and 7:1 in high
// contrast; borders and the focus ring at least 3:1 on the button's face,
// and the icon on the box's.
constexpr ColourValue colourTable[schemeCount][colourCount] = {
    // light
    {{Colour::background, 0xefefef},
     {Colour::foreground, 0x202020},
     {Colour::buttonFace, 0xfafafa},
     {Colour::buttonPressed, 0xd0d0d0},
     {Colour::buttonBorder, 0x8a8a8a},
     {Colour::focusRing, 0x3465a4},
     {Colour::iconDisc, 0x3465a4},
     {Colour::iconMark, 0xffffff}},
    // dark
    {{Colour::background, 0x242424},
     {Colour::foreground, 0xeeeeec},
     {Colour::buttonFace, 0x383838},
     {Colour::buttonPressed, 0x505050},
     {Colour::buttonBorder, 0x8a8a8a},
     {Colour::focusRing, 0x78aeed},
     {Colour::iconDisc, 0x78aeed},
     {Colour::iconMark, 0x242424}},
    // high contrast: black on white
    {{Colour::background, 0xffffff},
     {Colour::foreground, 0x000000},
     {Colour::buttonFace, 0xffffff},
     {Colour::buttonPressed, 0xd0d0d0},
     {Colour::buttonBorder, 0x000000},
     {Colour::focusRing, 0x1a3e8c},
     {Colour::iconDisc, 0x1a3e8c},
     {Colour::iconMark, 0xffffff}},
    // high contrast inverse: white on black
    {{Colour::background, 0x000000},
     {Colour::foreground, 0xffffff},
     {Colour::buttonFace, 0x000000},
     {Colour::buttonPressed, 0x404040},
     {Colour::buttonBorder, 0xffffff},
     {Colour::focusRing, 0xffff00},
     {Colour::iconDisc, 0xffff00},
     {Colour::iconMark, 0x000000}},
};

// Every colour once in each scheme, in the order of their names, so that a
// missing or moved entry fails the build instead of painting a part black.
constexpr bool inNameOrder()
{
    for (const auto& scheme : colourTable) {
        for (std::size_t i = 0; i < colourCount; ++i) {
            if (static_cast<std::size_t>(scheme[i].colour) != i) {
                return false;
            }
        }
    }
    return true;
}
static_assert(inNameOrder(), "each scheme must name every colour once, in the order of enum Colour");
static_assert(static_cast<int>(ColourScheme::highContrastInverse) == schemeCount - 1,
              "the colour table must hold every scheme, in the order of enum ColourScheme");

// The scheme's colours made into colours, up to the first that fails: how
// many were made.
int allocate(Box& box, ColourScheme scheme, XftColor* colours)
{
    int made = 0;
    for (; made < colourCount; ++made) {
        const unsigned long rgb = schemeColour(scheme, static_cast<Colour>(made));
        const auto channel = [rgb](int shift) { return static_cast<unsigned short>(((rgb >> shift) & 0xff) * 0x101); };
        const XRenderColor value{channel(16), channel(8), channel(0), 0xffff};
        if (xft().XftColorAllocValue(box.display, box.visual, box.colormap, &value, &colours[made]) == False) {
            break;
        }
    }
    return made;
}

void release(Box& box, XftColor* colours, int count)
{
    for (int i = 0; i < count; ++i) {
        xft().XftColorFree(box.display, box.visual, box.colormap, &colours[i]);
    }
}

}  // namespace

unsigned long schemeColour(ColourScheme scheme, Colour colour)
{
    return colourTable[static_cast<int>(scheme)][colourIndex(colour)].rgb;
}

bool allocateColours(Box& box)
{
    box.coloursAllocated = allocate(box, box.scheme, box.colours);
    return box.coloursAllocated == colourCount;
}

void freeColours(Box& box)
{
    release(box, box.colours, box.coloursAllocated);
    box.coloursAllocated = 0;
}

bool recolour(Box& box, ColourScheme scheme)
{
    XftColor colours[colourCount]{};
    const int made = allocate(box, scheme, colours);
    if (made < colourCount) {
        release(box, colours, made);
        return false;
    }
    freeColours(box);
    std::copy(std::begin(colours), std::end(colours), std::begin(box.colours));
    box.coloursAllocated = colourCount;
    box.scheme = scheme;
    if (box.window != None) {
        XSetWindowBackground(box.display, box.window, box.colours[colourIndex(Colour::background)].pixel);
    }
    return true;
}

}  // namespace questionbox
