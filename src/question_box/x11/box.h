// The shared types of the X11 question box: its state, and what each of its files offers the others.
#pragma once

#include <X11/Xft/Xft.h>
#include <X11/Xlib.h>
#include <X11/Xresource.h>

#include <array>

#include "question_box/x11/box_rect.h"
#include "question_box/x11/labels.h"

#include <string>
#include <vector>

// Text is drawn with Xft where fontconfig finds a font, and with a core font
// otherwise (a bare server with no fontconfig set-up still has "fixed").
struct BoxFont {
    XftFont* xft = nullptr;
    XFontStruct* core = nullptr;
};

enum BoxButton { yesButton, noButton, buttonCount };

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
enum Colour {
    background,
    foreground,
    buttonFace,
    buttonPressed,
    buttonBorder,
    focusRing,
    iconDisc,
    iconMark,
    colourCount
};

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

// A window manager's request to close the box: a WM_PROTOCOLS message that
// names WM_DELETE_WINDOW. Any client can send any message, so both must match.
struct CloseRequest {
    Atom protocols = None;
    Atom deleteWindow = None;
};

class BoxAccessibility;
class DesktopResources;
class DesktopSettings;
class BoxPortal;
class XErrorScope;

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

// preparation.cpp: the box made ready to be shown: its connection, its scale
// and the watch on it and on the screens, both fonts, the colours, the labels
// in the user's language with their glyphs, the monitor, and its window laid
// out for the question; or why it cannot be shown.
// The display is null where it could not be opened, with its name as the
// detail, or where a library it needs could not be loaded, with its file.
struct PreparedBox {
    Box box;
    const char* failure = nullptr;
    const char* detail = nullptr;
};
// The box for this question: what prepareQuestion() started, once it is
// done, with its window made anew for another question; made here and now
// where nothing was started.
PreparedBox takePreparedBox(const char* caption, const char* text);

// window.cpp: lays the box out for its question and makes its window, not yet
// mapped, with its properties and what draws in it; false where the server
// refuses the window.
bool openWindow(Box& box, XErrorScope& errors, const char* caption, const char* text);
// Whether the box's window was made for this question.
bool madeFor(const Box& box, const char* caption, const char* text);
// The window and what draws in it, destroyed; the rest of the box stays.
void closeWindow(Box& box);
// Everything the box opened closed again, whichever part of it was reached,
// and the connection.
void closeBox(Box& box);

// fonts.cpp: the text font, the desktop's where it names one, sized for the
// box's dpi and shrink and rendered as the desktop says; false where the
// server has none at all.
bool openTextFont(Box& box);
// The text font again at a new dpi or shrink; the old one stays where none opens.
bool reopenTextFont(Box& box);
// The icon's "?" font, sized for the icon that the text font gives, in place
// of the one it had. The text font stands in where it is missing.
void openMarkFont(Box& box);
// The text font again, and with it the labels, whose own font takes its
// size, and the mark; false, with all as it was, where no text font opens.
bool rescaleFonts(Box& box);
void closeFonts(Box& box);
bool isOpen(const BoxFont& font);
int ascent(const BoxFont& font);
int descent(const BoxFont& font);
int textWidth(Display* display, const BoxFont& font, const TextLine& line);

// colours.cpp: the colours of the box's scheme made for its colormap, and
// freed.
bool allocateColours(Box& box);
void freeColours(Box& box);
// The colours of another scheme in place of the box's, with the window's
// background; the old ones stay where the new cannot be made.
bool recolour(Box& box, ColourScheme scheme);
// A part's colour in a scheme, as 0xRRGGBB.
unsigned long schemeColour(ColourScheme scheme, Colour colour);

// theme.cpp: the scheme the desktop asks for, from the first source that
// says: the portal's appearance, then GTK_THEME ("Adwaita:dark"), then the
// theme's name in XSETTINGS ("Adwaita-dark", "HighContrast",
// "HighContrastInverse"); light where none says.
ColourScheme chooseScheme(const PortalAppearance& portal, const char* gtkTheme, const std::string& themeName);
// The scheme for the box when it is prepared: the portal's answer waited
// for, within its bound, where the box asked it.
ColourScheme desktopScheme(Box& box);
// Makes the colours of the scheme the sources give now, where it is not the
// box's; true when the box must be drawn again in them.
bool followScheme(Box& box);

// portal.cpp: asks the desktop portal on the session bus for its
// appearance, without waiting; nothing where there is no session bus.
void askPortal(Box& box);
// Waits for the answer until 300 ms after the box asked, no longer; where
// no portal is on the bus, the box stops asking.
void awaitPortal(Box& box);
// What the portal has said so far.
PortalAppearance portalAppearance(const Box& box);
// Follows the portal's answer, where it comes late, and its changes while
// the box is up; call it once the box's window is made. Where the portal is
// gone or no thread can watch it, the box keeps what it said.
void watchPortal(Box& box);
// Takes an event that tells of a new appearance from the portal, and draws
// the box in its scheme. False for other events.
bool followPortal(Box& box, const XEvent& event);
void closePortal(Box& box);

// look.cpp: the theme's name, the font and the text rendering, as the
// desktop's XSETTINGS and resources give them.
DesktopLook desktopLook(const DesktopSettings& settings, const DesktopResources& resources);
// After the desktop's settings or resources changed: a new scheme is drawn
// at once; true where the font or its rendering changed, and the text must
// be opened and laid out again.
bool followLook(Box& box, const DesktopSettings& settings, const DesktopResources& resources);

// layout.cpp: the side of the icon beside text in the font.
int iconSide(const BoxFont& font);
// Lays the box out no wider than maxWidth where the words allow it: the
// text is wrapped at spaces onto as many lines as it takes. The buttons are
// as wide as their labels need, and the labels shortened where both would
// not fit; the box is mirrored where they read right to left.
BoxLayout layOut(Display* display, const BoxFont& font, const char* text, int maxWidth, const BoxLabels& labels);
// Moves the content by (dx, dy) within the window.
void shiftLayout(BoxLayout& layout, int dx, int dy);
// The button under (x, y), or -1.
int buttonAt(const BoxLayout& layout, int x, int y);

// labels.cpp: what the button says, in UTF-8 and in reading order, in the
// user's language: the name screen readers give it too.
const char* buttonLabel(const Box& box, int button);

// mirror.cpp: turns the layout the other way round, for languages written
// right to left.
void mirrorLayout(BoxLayout& layout);

// monitor.cpp: the monitor a dialog belongs on, in root coordinates: the one
// holding the pointer, else the primary one; the whole screen where the
// server tells of no monitors.
BoxMonitor dialogMonitor(Display* display, int screen);
// After the screens changed, the monitor a dialog that was on `before`
// belongs on: that one, where it is still there, maybe moved or resized;
// else the one holding (x, y), else the primary one.
BoxMonitor monitorAfterChange(Display* display, int screen, const BoxMonitor& before, int x, int y);
// Centred on the monitor, and moved onto it where it would stick out.
BoxRect placeOnMonitor(const BoxRect& monitor, int width, int height);

// work_area.cpp: the part of the monitor that the window manager leaves
// free of panels and docks (_NET_WORKAREA); the whole monitor where it
// publishes none.
BoxRect workArea(Display* display, int screen, const BoxRect& monitor);

// placement.cpp: lays the box out for the work area of its monitor, at first
// and again whenever the monitor or the scale changes. The box never grows
// past the area: its text wraps, its labels are shortened, and as a last
// resort its fonts shrink.
void layOutForMonitor(Box& box);
// The box's window centred in that area; where it is up, it is moved and
// sized there, its size hints first so that a window manager allows it.
BoxRect boxPlace(const Box& box);
void moveIntoPlace(Box& box);

// screen_changes.cpp: asks for RandR's notifications of monitors switched
// on, off or resized.
void watchScreens(Box& box);
// Takes such a notification, and moves the box onto a monitor that is there
// when its own has gone or changed. False for other events.
bool followScreens(Box& box, XEvent& event);

// scale.cpp: the box's dpi, from the Xft.dpi resource or else from the
// desktop's XSETTINGS (Xft/DPI, Gdk/WindowScalingFactor), and its looks, and
// the watch on both, so that a change while the box is up lays it out again.
void watchScale(Box& box);
// Takes an event that may tell of a new scale, to be read once the queued
// events are taken, or of new looks that followLook() takes. False for other
// events.
bool followScale(Box& box, const XEvent& event);
// Reads the scale where an event told of a change, and lays the box out
// and places it anew at a new one; true then, and the box must be drawn.
bool followScaleChange(Box& box);
// A measure of so many pixels at 96 dpi, at the box's scale; at least one.
int scaled(const Box& box, int pixelsAt96);

// focus.cpp: notes whether the box holds the keyboard; true when the focus
// ring must be drawn again for it.
bool followFocus(Box& box, const XFocusChangeEvent& event);

// smooth_icon.cpp: fills the icon's disc with an antialiased edge through
// the Render extension, or as a plain arc where the server has none; its
// picture of the window goes with releaseSmoothDrawing().
void fillSmoothDisc(Box& box, const BoxRect& bounds, Colour colour);
void releaseSmoothDrawing(Box& box);

// draw.cpp: the whole box, as its state says.
void drawBox(Box& box);

// keys.cpp: the key as the box reads it. A letter key of a non-Latin script
// stands for the y or n that the same key types in another configured group,
// as toolkit mnemonics do; y and N come back in lower case.
KeySym boxKeysym(Display* display, XKeyEvent& event);
// The key as typed in the active group, in lower case.
KeySym typedKeysym(Display* display, XKeyEvent& event);

// wm_hints.cpp: gives the box's window its title, class, fixed size and
// place, the dialog window type, the Motif hints of a fixed dialog and its
// process's host and id, and asks for close requests; returns the atoms they
// come with.
CloseRequest describeDialog(Display* display, Window window, const char* caption, const BoxRect& place);
// The fixed size and place again, for a box laid out anew.
void describeNewPlace(Display* display, Window window, const BoxRect& place);

// x_errors.cpp: says on standard error, in one line, that the question
// cannot be shown and why; a detail, where given, follows the reason in quotes.
void reportFailure(const char* caption, const char* reason, const char* detail = nullptr);

// Takes the protocol errors of one connection for as long as it lives: a
// window that a window manager destroyed under the box, or a property it
// refused, must not end the program from inside a question. Errors of other
// connections go on to the handler that was there before the first scope, and
// that handler is back once the last scope ends. Each scope knows its own
// connection, so that one per thread can be alive at once.
class XErrorScope {
public:
    explicit XErrorScope(Display* display);
    ~XErrorScope();
    XErrorScope(const XErrorScope&) = delete;
    XErrorScope& operator=(const XErrorScope&) = delete;

    // Waits until the server has handled every request sent so far, and says
    // whether any of them failed from the one numbered `first` on (XNextRequest
    // numbers the next one). The server reports a failure only in an error
    // that comes after the request, so no result can tell it sooner.
    bool failedSince(unsigned long first);

private:
    static int takeError(Display* display, XErrorEvent* event);

    Display* connection;
    bool failed = false;
    unsigned long lastFailed = 0;  // the number of the last request that failed
    XErrorScope* next = nullptr;   // the next scope alive, on another connection
};
