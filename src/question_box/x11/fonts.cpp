// The question box's fonts: Xft where fontconfig has one, a core font else, and their measures.
#include "question_box/x11/box.h"
#include "question_box/x11/dpi.h"
#include "question_box/x11/xft_library.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>

namespace {

// Sans at 10 points for the dpi. The pattern holds the dpi and the scale
// both, or Xft would read Xft.dpi and Xft.scale from the resources itself,
// whatever their values.
XftFont* openSans(Display* display, int screen, double dpi)
{
    FcPattern* pattern = xft().FcPatternCreate();
    xft().FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans"));
    xft().FcPatternAddDouble(pattern, FC_SIZE, 10.0);
    xft().FcPatternAddDouble(pattern, FC_DPI, dpi);
    xft().FcPatternAddDouble(pattern, FC_SCALE, 1.0);
    FcResult result = FcResultNoMatch;
    FcPattern* match = xft().XftFontMatch(display, screen, pattern, &result);
    xft().FcPatternDestroy(pattern);
    XftFont* font = match != nullptr ? xft().XftFontOpenPattern(display, match) : nullptr;
    if (font == nullptr && match != nullptr) {
        xft().FcPatternDestroy(match);
    }
    return font;
}

BoxFont openFont(Display* display, int screen, double dpi, int corePixels)
{
    BoxFont font;
    font.xft = openSans(display, screen, dpi);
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

// Where the desktop gives no dpi, Xft takes the screen's own resolution
// where that is sane, and 96 dpi otherwise; the core font the 13 pixels it
// has at 96 dpi.
BoxFont textFontFor(const Box& box)
{
    double xftDpi = box.dpi;
    if (xftDpi <= 0.0) {
        const int millimetres = DisplayHeightMM(box.display, box.screen);
        const double screen = millimetres > 0 ? DisplayHeight(box.display, box.screen) * 25.4 / millimetres : 0.0;
        xftDpi = saneDpi(screen) > 0.0 ? screen : 96.0;
    }
    const double coreDpi = box.dpi > 0.0 ? box.dpi : 96.0;
    const int corePixels = std::max(1, static_cast<int>(std::lround(13.0 * coreDpi * box.fontShrink / 96.0)));
    return openFont(box.display, box.screen, xftDpi * box.fontShrink, corePixels);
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
    closeFont(box.display, box.markFont);
    if (box.textFont.xft == nullptr) {
        return;
    }
    char markName[64];
    std::snprintf(markName, sizeof markName, "sans:bold:pixelsize=%d", iconSide(box.textFont) * 3 / 4);
    box.markFont.xft = xft().XftFontOpenName(box.display, box.screen, markName);
}

bool rescaleFonts(Box& box)
{
    if (!reopenTextFont(box)) {
        return false;
    }
    closeLabels(box.display, box.labels);
    openLabels(box.display, box.screen, box.textFont, box.labels);
    openMarkFont(box);
    return true;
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
