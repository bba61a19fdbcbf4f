// Fake key and pointer events through XTEST.
#include "input.h"

#include <X11/extensions/XTest.h>

// Sends keyboard and pointer input to the X server as XTEST fake events, which the server handles
// as device input. pressKey, movePointer and pressButton each queue one event and flush it, and
// typing and clicking are built from them, press before release. A flush sends the requests but
// doesn't wait for the server, so the effect may still be to come when these functions return.
void pressKey(Display* display, const char* keysymName, bool down)
{
    const KeyCode code = XKeysymToKeycode(display, XStringToKeysym(keysymName));
    XTestFakeKeyEvent(display, code, down ? True : False, CurrentTime);
    XFlush(display);
}

void typeKey(Display* display, const char* keysymName)
{
    pressKey(display, keysymName, true);
    pressKey(display, keysymName, false);
}

void typeKeys(Display* display, const std::vector<const char*>& keysymNames, const char* held)
{
    if (held != nullptr) {
        pressKey(display, held, true);
    }
    for (const char* name : keysymNames) {
        typeKey(display, name);
    }
    // Released only after the last key has come up, so "a" and "b" with Shift_L held give Shift
    // down, a, b, Shift up.
    if (held != nullptr) {
        pressKey(display, held, false);
    }
}

std::vector<KeyCode> keysTyping(Display* display, const std::vector<const char*>& keysymNames)
{
    std::vector<KeyCode> codes;
    for (const char* name : keysymNames) {
        codes.push_back(XKeysymToKeycode(display, XStringToKeysym(name)));
    }
    return codes;
}

// Works on codes already looked up by keysTyping, so a layout change in between doesn't alter
// which keys go down.
void typeKeyCodes(Display* display, const std::vector<KeyCode>& codes)
{
    for (const KeyCode code : codes) {
        XTestFakeKeyEvent(display, code, True, CurrentTime);
        XTestFakeKeyEvent(display, code, False, CurrentTime);
    }
    XFlush(display);
}

void movePointer(Display* display, int x, int y)
{
    XTestFakeMotionEvent(display, DefaultScreen(display), x, y, CurrentTime);
    XFlush(display);
}

void pressButton(Display* display, bool down, unsigned button)
{
    XTestFakeButtonEvent(display, button, down ? True : False, CurrentTime);
    XFlush(display);
}

void click(Display* display, int x, int y, unsigned button)
{
    movePointer(display, x, y);
    pressButton(display, true, button);
    pressButton(display, false, button);
}

void click(Display* display, const Rect& area, unsigned button)
{
    // Integer halves: an area at 100, 100 of 350 by 350 is clicked at 275, 275.
    click(display, area.x + area.width / 2, area.y + area.height / 2, button);
}

void movePointerInto(Display* display, const Rect& area)
{
    movePointer(display, area.x + 5, area.y + 5);
}
