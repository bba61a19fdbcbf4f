// The question box's fonts: Xft where fontconfig has one, a core font else, and their measures.
#include "question_box/x11/box.h"
#include "question_box/x11/xft_library.h"

#include <cmath>
#include <cstdio>
#include <initializer_list>

namespace {

BoxFont openFont(Display* display, int screen, const char* xftName, int corePixels)
{
    BoxFont font;
    font.xft = xft().XftFontOpenName(display, screen, xftName);
    if (font.xft != nullptr) {
        return font;
    }
    char misc[96];
    std::snprintf(misc, sizeof misc, "-misc-fixed-medium-r-normal--%d-*-*-*-*-*-iso8859-1", corePixels);
    for (const char* name :
         {static_cast<const char*>(misc), "-*-fixed-medium-r-normal--*-120-*-*-*-*-iso8859-1", "fixed"}) {
        font.core = XLoadQueryFont(display, name);
        if (font.core != nullptr) {
            break;
        }
    }
    return font;
}

void closeFont(Display* display, BoxFont& font)
{
    if (font.xft != nullptr) {
        xft().XftFontClose(display, font.xft);
    }
    if (font.core != nullptr) {
        XFreeFont(display, font.core);
    }
    font = BoxFont{};
}

// Where the desktop gives no dpi, Xft takes the screen's own resolution, and
// the core font the 13 pixels it has at 96 dpi. A whole dpi is written the
// same in every locale.
BoxFont textFontFor(const Box& box)
{
    char xftName[64] = "sans-10";
    if (box.dpi > 0.0) {
        std::snprintf(xftName, sizeof xftName, "sans-10:dpi=%ld", std::lround(box.dpi));
    }
    const int corePixels = static_cast<int>(std::lround(13.0 * (box.dpi > 0.0 ? box.dpi : 96.0) / 96.0));
    return openFont(box.display, box.screen, xftName, corePixels);
}

}  // namespace

bool openTextFont(Box& box)
{
    box.textFont = textFontFor(box);
    return isOpen(box.textFont);
}

bool reopenTextFont(Box& box)
{
    const BoxFont font = textFontFor(box);
    if (!isOpen(font)) {
        return false;
    }
    closeFonts(box);
    box.textFont = font;
    return true;
}

// Where fontconfig found no text font it finds no bold one either, and the
// text font draws the mark.
void openMarkFont(Box& box)
{
    if (box.textFont.xft == nullptr) {
        return;
    }
    char markName[64];
    std::snprintf(markName, sizeof markName, "sans:bold:pixelsize=%d", iconSide(box.textFont) * 3 / 4);
    box.markFont.xft = xft().XftFontOpenName(box.display, box.screen, markName);
}

void closeFonts(Box& box)
{
    closeFont(box.display, box.markFont);
    closeFont(box.display, box.textFont);
}

bool isOpen(const BoxFont& font)
{
    return font.xft != nullptr || font.core != nullptr;
}

int ascent(const BoxFont& font)
{
    return font.xft != nullptr ? font.xft->ascent : font.core->ascent;
}

int descent(const BoxFont& font)
{
    return font.xft != nullptr ? font.xft->descent : font.core->descent;
}

int textWidth(Display* display, const BoxFont& font, const TextLine& line)
{
    if (font.xft != nullptr) {
        XGlyphInfo extents;
        xft().XftTextExtentsUtf8(display, font.xft, reinterpret_cast<const FcChar8*>(line.text), line.length, &extents);
        return extents.xOff;
    }
    return XTextWidth(font.core, line.text, line.length);
}
