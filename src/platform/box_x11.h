// What the X11 question box's files share: fonts, rectangles, the layout,
// the monitor it goes on, what a key means to it, and what it tells window
// managers.
#pragma once

#include <X11/Xft/Xft.h>
#include <X11/Xlib.h>

#include "question_box/x11/labels.h"

struct BoxRect {
    int x, y, width, height;

    bool contains(int px, int py) const { return px >= x && px < x + width && py >= y && py < y + height; }
};

// Text is drawn with Xft where fontconfig finds a font, and with a core font
// otherwise (a bare server with no fontconfig set-up still has "fixed").
struct BoxFont {
    XftFont* xft = nullptr;
    XFontStruct* core = nullptr;
};

BoxFont openFont(Display* display, int screen, const char* xftName, int corePixels);
void closeFont(Display* display, BoxFont& font);
bool isOpen(const BoxFont& font);
int ascent(const BoxFont& font);
int descent(const BoxFont& font);
int textWidth(Display* display, const BoxFont& font, const char* text, int length);

enum BoxButton { yesButton, noButton, buttonCount };

// One line of the wrapped text: a run of the text's bytes.
struct TextLine {
    int start = 0;
    int length = 0;
};

constexpr int maxTextLines = 32;

// Every measure derives from the text font's line height, so the box grows
// with the font, and with it with the Xft.dpi resource.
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
    bool mirrored = false;  // for a language written right to left: lines aligned right
};

// Lays the box out no wider than maxWidth where the words allow it: the text
// is wrapped at spaces onto as many lines as it takes. The buttons are wide
// enough for their labels; the box is mirrored where they read right to left.
BoxLayout layOut(Display* display, const BoxFont& font, const char* text, int maxWidth, const BoxLabels& labels);
// Moves the content by (dx, dy) within the window.
void shiftLayout(BoxLayout& layout, int dx, int dy);
// Turns the layout the other way round, for languages written right to left.
void mirrorLayout(BoxLayout& layout);

// The monitor a dialog belongs on, in root coordinates: the one holding the
// pointer, else the primary one; the whole screen where the server tells of
// no monitors.
BoxRect dialogMonitor(Display* display, int screen);

// The key as the box reads it. A letter key of a non-Latin script stands for
// the y or n that the same key types in another configured group, as toolkit
// mnemonics do; y and N come back in lower case.
KeySym boxKeysym(Display* display, XKeyEvent& event);
// The key as typed in the active group, lower case.
KeySym typedKeysym(Display* display, XKeyEvent& event);

// Gives the box's window its title, class, fixed size and place, the dialog
// window type, the Motif hints of a fixed dialog and its process's host and
// id, and asks for close requests; returns the atom they come with.
Atom describeDialog(Display* display, Window window, const char* caption, const BoxRect& place);
