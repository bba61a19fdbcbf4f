// The question box's window: made and closed, laid out, coloured and drawn, described to the window manager.
#pragma once

#include "question_box/x11/box.h"

namespace questionbox {

class XErrorScope;

// Lays the box out for its question and makes its window, not yet mapped,
// with its properties and what draws in it; false where the server refuses
// the window.
bool openWindow(Box& box, XErrorScope& errors);
// The window and what draws in it, destroyed; the rest of the box stays.
void closeWindow(Box& box);
// Everything the box opened closed again, whichever part of it was reached,
// and the connection.
void closeBox(Box& box);

// Lays the box out no wider than maxWidth where the words allow it: the
// text is wrapped at spaces onto as many lines as it takes. The buttons are
// as wide as their labels need, and the labels shortened where both would
// not fit; the box is mirrored where they read right to left.
BoxLayout layOut(Display* display, const BoxFont& font, const char* text, int maxWidth, const BoxLabels& labels);
// Moves the content by (dx, dy) within the window.
void shiftLayout(BoxLayout& layout, int dx, int dy);
// The button under (x, y), or -1.
int buttonAt(const BoxLayout& layout, int x, int y);

// The colours of the box's scheme made for its colormap, and freed.
bool allocateColours(Box& box);
void freeColours(Box& box);
// The colours of another scheme in place of the box's, with the window's
// background; the old ones stay where the new cannot be made.
bool recolour(Box& box, ColourScheme scheme);
// A part's colour in a scheme, as 0xRRGGBB.
unsigned long schemeColour(ColourScheme scheme, Colour colour);

// The whole box, as its state says.
void drawBox(Box& box);

// The fixed size and place again, for a box laid out anew.
void describeNewPlace(Display* display, Window window, const BoxRect& place);

// Says on standard error, in one line, that the question cannot be shown
// and why; a detail, where given, follows the reason in quotes.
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

// Between the files of window/.

// Gives the box's window its title, class, fixed size and place, the dialog
// window type, the Motif hints of a fixed dialog and its process's host and
// id, and asks for close requests; returns the atoms they come with.
CloseRequest describeDialog(Display* display, Window window, const char* caption, const BoxRect& place);
// Fills the icon's disc with an antialiased edge through the Render
// extension, or as a plain arc where the server has none; its picture of
// the window goes with releaseSmoothDrawing().
void fillSmoothDisc(Box& box, const BoxRect& bounds, Colour colour);
void releaseSmoothDrawing(Box& box);

}  // namespace questionbox
