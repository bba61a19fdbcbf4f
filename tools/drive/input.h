// XTEST input, as a user's keyboard and mouse would give it.
#pragma once

#include <X11/Xlib.h>

#include <vector>

#include "rect.h"

// Keys are named by their keysyms, as XStringToKeysym() takes them.
void pressKey(Display* display, const char* keysymName, bool down);
void typeKey(Display* display, const char* keysymName);
void typeKeys(Display* display, const std::vector<const char*>& keysymNames);
// The physical keys that type the keysyms in the keyboard layout the server
// has now (0 for one that none types), to press the same keys once another
// layout types other symbols on them.
std::vector<KeyCode> keysTyping(Display* display, const std::vector<const char*>& keysymNames);
// Presses and releases each key in turn.
void typeKeyCodes(Display* display, const std::vector<KeyCode>& codes);
void movePointer(Display* display, int x, int y);
// The first button, down or up.
void pressButton(Display* display, bool down);
void click(Display* display, int x, int y);
// A click in the middle of the area.
void click(Display* display, const Rect& area);
// Puts the pointer just inside the area's top-left corner: where keys go
// when no window manager gives the focus.
void movePointerInto(Display* display, const Rect& area);
