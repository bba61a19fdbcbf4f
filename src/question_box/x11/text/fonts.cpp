// The question box's fonts: the desktop's through Xft where fontconfig has one, a core font else, and their measures.
#include "question_box/x11/box.h"
#include "question_box/x11/desktop/xft_resources.h"
#include "question_box/x11/libraries/libraries.h"
#include "question_box/x11/text/desktop_font.h"
#include "question_box/x11/text/text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <string>

namespace questionbox {

namespace {

// The desktop's rendering on the font fontconfig matched, after its rules
// ran: Debian's set antialiasing and hinting on every pattern, before Xft
// fills in the resources, so that only this way does the desktop's choice
// win, as it does in GTK.
void applyRendering(FcPattern* match, const TextRendering& rendering)
{
    const auto replace = [match](const char* object, int value, bool isBool) {
        if (value < 0) {
            return;
        }
        xft().FcPatternDel(match, object);
        if (isBool) {
            xft().FcPatternAddBool(match, object, value != 0 ? FcTrue : FcFalse);
        } else {
            xft().FcPatternAddInteger(match, object, value);
        }
    };
    replace(FC_ANTIALIAS, rendering.antialias, true);
    replace(FC_HINTING, rendering.hinting, true);
    replace(FC_HINT_STYLE, rendering.hintStyle, false);
    replace(FC_RGBA, rendering.rgba, false);
    replace(FC_LCD_FILTER, rendering.lcdFilter, false);
}

// The pattern is the caller's; Xft keeps the match it opens.
XftFont* openPattern(Display* display, int screen, FcPattern* pattern, const TextRendering& rendering)
{
    FcResult result = FcResultNoMatch;
    FcPattern* match = xft().XftFontMatch(display, screen, pattern, &result);
    if (match == nullptr) {
        return nullptr;
    }
    applyRendering(match, rendering);
    XftFont* font = xft().XftFontOpenPattern(display, match);
    if (font == nullptr) {
        xft().FcPatternDestroy(match);
    }
    return font;
}

BoxFont openFont(Display* display, int screen, FcPattern* pattern, const TextRendering& rendering, int corePixels)
{
    BoxFont font;
    font.xft = pattern != nullptr ? openPattern(display, screen, pattern, rendering) : nullptr;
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

// The dpi Xft is given: the desktop's, or where it gives none the screen's
// own resolution where that is sane, and 96 dpi otherwise. The pattern holds
// it and the scale both, or Xft would read Xft.dpi and Xft.scale from the
// resources itself, whatever their values.
double xftDpiFor(const Box& box)
{
    if (box.dpi > 0.0) {
        return box.dpi;
    }
    const int millimetres = DisplayHeightMM(box.display, box.screen);
    const double screen = millimetres > 0 ? DisplayHeight(box.display, box.screen) * 25.4 / millimetres : 0.0;
    return saneDpi(screen) > 0.0 ? screen : 96.0;
}

// The desktop's font, or sans 10 where it names none: a size in points at
// the box's dpi, a size in pixels as every measure of the box, at its scale;
// either made smaller by the box's shrink where it must be to fit. The core
// font has 13 pixels at 96 dpi.
BoxFont textFontFor(const Box& box)
{
    const FontDescription description = parseFontDescription(box.look.fontName.data(), box.look.fontName.size());
    FcPattern* pattern = xft().FcPatternCreate();
    if (pattern != nullptr) {
        if (description.families.empty()) {
            xft().FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans"));
        }
        for (const std::string& family : description.families) {
            xft().FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
        }
        if (description.weight != 400) {
            xft().FcPatternAddInteger(pattern, FC_WEIGHT, xft().FcWeightFromOpenType(description.weight));
        }
        if (description.slant != FontSlant::roman) {
            xft().FcPatternAddInteger(pattern, FC_SLANT,
                                      description.slant == FontSlant::italic ? FC_SLANT_ITALIC : FC_SLANT_OBLIQUE);
        }
        if (description.width != 100) {
            xft().FcPatternAddInteger(pattern, FC_WIDTH, description.width);
        }
        const double size = (description.size > 0.0 ? description.size : 10.0) * box.fontShrink;
        if (description.pixels) {
            xft().FcPatternAddDouble(pattern, FC_PIXEL_SIZE, box.dpi > 0.0 ? size * box.dpi / 96.0 : size);
        } else {
            xft().FcPatternAddDouble(pattern, FC_SIZE, size);
        }
        xft().FcPatternAddDouble(pattern, FC_DPI, xftDpiFor(box));
        xft().FcPatternAddDouble(pattern, FC_SCALE, 1.0);
    }
    const double coreDpi = box.dpi > 0.0 ? box.dpi : 96.0;
    const int corePixels = std::max(1, static_cast<int>(std::lround(13.0 * coreDpi * box.fontShrink / 96.0)));
    BoxFont font = openFont(box.display, box.screen, pattern, box.look.rendering, corePixels);
    if (pattern != nullptr) {
        xft().FcPatternDestroy(pattern);
    }
    return font;
}

// The text font again at a new dpi or shrink; the old one stays where none
// opens.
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

}  // namespace

bool openTextFont(Box& box)
{
    box.textFont = textFontFor(box);
    return isOpen(box.textFont);
}

// Where fontconfig found no text font it finds no bold one either, and the
// text font draws the mark.
void openMarkFont(Box& box)
{
    if (box.textFont.xft == nullptr) {
        return;
    }
    FcPattern* pattern = xft().FcPatternCreate();
    if (pattern == nullptr) {
        return;
    }
    xft().FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans"));
    xft().FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_BOLD);
    // A whole number of pixels, as the mark's font always had.
    const int pixels = iconSide(box.textFont) * 3 / 4;
    xft().FcPatternAddDouble(pattern, FC_PIXEL_SIZE, pixels);
    box.markFont.xft = openPattern(box.display, box.screen, pattern, box.look.rendering);
    xft().FcPatternDestroy(pattern);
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

// The icon is two lines high, beside the text.
int iconSide(const BoxFont& font)
{
    return 2 * (ascent(font) + descent(font));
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

}  // namespace questionbox
