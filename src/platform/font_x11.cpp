// The question box's fonts: Xft where fontconfig has one, a core font else.
#include "platform/box_x11.h"

#include <cstdio>
#include <initializer_list>

// At most one of the two pointers is set; when no font opens both stay null, which isOpen()
// reports.
BoxFont openFont(Display* display, int screen, const char* xftName, int corePixels)
{
    BoxFont font;
    font.xft = XftFontOpenName(display, screen, xftName);
    if (font.xft != nullptr) {
        return font;
    }
    char misc[96];
    std::snprintf(misc, sizeof misc, "-misc-fixed-medium-r-normal--%d-*-*-*-*-*-iso8859-1", corePixels);
    // From the wanted pixel height to the plainest name; the first that loads is taken. A
    // corePixels of 13 asks for "--13-" in the first pattern.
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
        XftFontClose(display, font.xft);
    }
    if (font.core != nullptr) {
        XFreeFont(display, font.core);
    }
    // With both pointers null again, a second call does nothing.
    font = BoxFont{};
}

bool isOpen(const BoxFont& font)
{
    return font.xft != nullptr || font.core != nullptr;
}

int ascent(const BoxFont& font)
{
    // Needs an open font: without Xft the core font is read unchecked, here and in descent() and
    // textWidth().
    return font.xft != nullptr ? font.xft->ascent : font.core->ascent;
}

int descent(const BoxFont& font)
{
    return font.xft != nullptr ? font.xft->descent : font.core->descent;
}

int textWidth(Display* display, const BoxFont& font, const char* text, int length)
{
    if (font.xft != nullptr) {
        XGlyphInfo extents;
        XftTextExtentsUtf8(display, font.xft, reinterpret_cast<const FcChar8*>(text), length, &extents);
        // The advance, not the inked width, so text that follows can be placed at its end.
        return extents.xOff;
    }
    return XTextWidth(font.core, text, length);
}
