// The question box's state: the types of everything it holds while it is up.
//
// What each part of the box does with them is declared in its folder's
// header (text/text.h, screen/screen.h, ...); README.md here maps which part
// writes which field.
#pragma once

#include "question_box/x11/box_rect.h"

#include <X11/Xft/Xft.h>
#include <X11/Xlib.h>

#include <array>
#include <clocale>
#include <string>

namespace questionbox {

// Text is drawn with Xft where fontconfig finds a font, and with a core font
// otherwise (a bare server with no fontconfig set-up still has "fixed").
struct BoxFont {
    XftFont* xft = nullptr;
    XFontStruct* core = nullptr;
};

// The buttons by their index, as the layout's, the labels' and the
// language's tables hold them: Yes first. -1 stands for no button.
constexpr int yesButton = 0;
constexpr int noButton = 1;
constexpr int buttonCount = 2;

// A monitor in root coordinates, with RandR's name for it where it has one.
struct BoxMonitor {
    BoxRect area{};
    Atom name = None;

    bool operator==(const BoxMonitor& o) const { return area == o.area && name == o.name; }
};

// A run of characters to draw: one line of the wrapped text, within the text
// the box was given, or a label.
struct TextLine {
    const char* text = nullptr;
    int length = 0;
};

constexpr int maxTextLines = 32;

// A button's label as the box draws it.
struct DrawnLabel {
    std::string name;       // UTF-8 in reading order: what the button says
    std::string visual;     // UTF-8, left to right as drawn
    int mnemonicStart = 0;  // the answering character's bytes in visual
    int mnemonicLength = 0;
};

// The patterns that answers match in the user's language, compiled; text/
// keeps them.
struct LanguagePatterns;

// What the C library's locale data for LC_MESSAGES says of yes and no: the
// words (YESSTR, NOSTR) and the patterns that answers match (YESEXPR,
// NOEXPR). Index 0 is yes, 1 is no, as the box numbers its buttons.
struct BoxLanguage {
    locale_t locale = nullptr;            // LC_MESSAGES and, to read it, LC_CTYPE of the same locale
    std::array<std::u32string, 2> words;  // first letter capitalised; empty where the locale has none
    LanguagePatterns* patterns = nullptr;
};

// The buttons' words in the user's language, with the font they are drawn in.
struct BoxLabels {
    BoxLanguage language;
    std::array<DrawnLabel, 2> buttons;  // yes, no
    XftFont* ownFont = nullptr;         // where the text font lacks their letters, a sans font that has them
    bool rightToLeft = false;
};

// Every measure derives from the text font's line height, so the box grows
// with the font, and with it with the box's dpi.
struct BoxLayout {
    int width = 0;
    int height = 0;
    BoxRect icon{};
    int textX = 0;         // the left of the text's column
    int textWidth = 0;     // its widest line
    int textBaseline = 0;  // of the first line
    int lineHeight = 0;
    TextLine lines[maxTextLines]{};
    int lineCount = 0;
    BoxRect buttons[buttonCount]{};
    std::array<DrawnLabel, buttonCount> labels;  // the buttons' labels, shortened where they would not fit
    bool mirrored = false;                       // for a language written right to left: lines aligned right
};

// The box's colours by their part; colours.cpp gives their values.
enum class Colour { background, foreground, buttonFace, buttonPressed, buttonBorder, focusRing, iconDisc, iconMark };
constexpr int colourCount = 8;

// Where a part's colour is kept in the box's table of colours.
constexpr int colourIndex(Colour colour)
{
    return static_cast<int>(colour);
}

// The colour schemes the box is drawn in, as the desktop asks for them: a
// light one, a dark one, and high contrast as dark on light or, inverse,
// light on dark.
enum class ColourScheme { light, dark, highContrast, highContrastInverse };

// How fontconfig is to render the text, as the desktop says: each a
// fontconfig value (FcBool, FC_HINT_*, FC_RGBA_*, FC_LCD_*), or -1 where the
// desktop says nothing and fontconfig's own rules decide.
struct TextRendering {
    int antialias = -1;
    int hinting = -1;
    int hintStyle = -1;
    int rgba = -1;
    int lcdFilter = -1;

    bool operator==(const TextRendering& o) const
    {
        return antialias == o.antialias && hinting == o.hinting && hintStyle == o.hintStyle && rgba == o.rgba &&
               lcdFilter == o.lcdFilter;
    }
};

// What the desktop's XSETTINGS and resources say of the box's looks: its
// theme's name (Net/ThemeName), its font as a Pango description
// (Gtk/FontName), and its text rendering. Empty where they say nothing.
struct DesktopLook {
    std::string themeName;
    std::string fontName;
    TextRendering rendering;

    bool operator==(const DesktopLook& o) const
    {
        return themeName == o.themeName && fontName == o.fontName && rendering == o.rendering;
    }
};

// The appearance the desktop portal gives (org.freedesktop.appearance):
// color-scheme 1 prefers dark and 2 light, contrast 1 asks for high
// contrast; -1 where it has given none (yet), 0 where it has no preference.
struct PortalAppearance {
    int colorScheme = -1;
    int contrast = -1;

    bool operator==(const PortalAppearance& o) const { return colorScheme == o.colorScheme && contrast == o.contrast; }
};

// What the box watches on the desktop while it is up, to follow its screens
// and its scale.
struct DesktopWatch {
    int randrEventBase = -1;        // where the server has RandR 1.2, whose notifications tell of screen changes
    Atom settingsSelection = None;  // owned by the screen's XSETTINGS manager
    Atom settingsProperty = None;   // the settings, on the manager's window
    Atom manager = None;            // announces a new manager on the root
    Window settingsOwner = None;    // the manager's window, while there is one
    // A change told of and not yet read: the box reads the scale again once
    // the events queued are taken, so that of a storm of changes only the
    // last is laid out.
    bool scaleToRead = false;
    bool managerToFind = false;  // the manager may have changed too
};

// What a change of the desktop asks of the box, each more than the one
// before: nothing; to be drawn again, in new colours; or to be laid out,
// placed and drawn again, for new fonts or another monitor. The watchers of
// the desktop say it, and the event loop does it once for all the changes
// queued together.
enum class Change { none, redraw, refit };

// What both changes ask together: the more of the two.
constexpr Change operator|(Change a, Change b)
{
    return a > b ? a : b;
}

// A window manager's request to close the box: a WM_PROTOCOLS message that
// names WM_DELETE_WINDOW. Any client can send any message, so both must match.
struct CloseRequest {
    Atom protocols = None;
    Atom deleteWindow = None;
};

class BoxAccessibility;
class BoxPortal;

// Everything the box holds while it is up. What is opened on the connection
// is closed again by closeBox(), whichever part of it was reached.
struct Box {
    Display* display = nullptr;
    int screen = 0;
    Visual* visual = nullptr;
    Colormap colormap = None;
    Window window = None;
    GC gc = nullptr;
    XftDraw* draw = nullptr;  // where the text font is Xft's
    BoxFont textFont;
    BoxFont markFont;                           // the larger "?" of the icon
    BoxLabels labels;                           // the buttons' words, in the user's language
    ColourScheme scheme = ColourScheme::light;  // what the colours are made from
    XftColor colours[colourCount]{};
    int coloursAllocated = 0;  // in the colour table's order
    CloseRequest closeRequest;

    const char* caption = nullptr;  // the box's title
    const char* text = nullptr;     // the question, laid out again when the screen or scale changes
    double dpi = 0.0;               // as the desktop gives it, where sane; 0 where it gives none
    double fontShrink = 1.0;        // below 1 where the text font must be smaller than the dpi makes it to fit
    DesktopWatch desktop;
    DesktopLook look;             // the theme's name, font and text rendering that the desktop gives
    BoxPortal* portal = nullptr;  // the desktop portal, while the box asks it or follows its appearance
    Picture picture = None;       // the window for the Render extension, which draws the icon's smooth edge

    BoxMonitor monitor;
    BoxRect area{};        // the monitor's work area, which the box is centred in
    bool managed = false;  // a window manager redirected the root's children when the box was prepared
    BoxLayout layout;
    int windowWidth = 0;  // the size the content is laid out in the middle of
    int windowHeight = 0;

    int focused = yesButton;
    bool hasKeyboard = false;  // the focus ring shows only then, as the keys go elsewhere otherwise
    int pressed = -1;          // the button the mouse went down on, or -1
    bool pointerIn = false;    // whether the pointer is still on that button

    BoxAccessibility* accessibility = nullptr;  // on the accessibility bus, where a screen reader wants it
};

}  // namespace questionbox
