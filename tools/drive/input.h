// XTEST input, as a user's keyboard and mouse would give it.
#pragma once

#include <X11/Xlib.h>

#include <vector>

#include "rect.h"

// Keys are named by their keysyms, as XStringToKeysym() takes them.
void pressKey(Display* display, const char* keysymName, bool down);
void typeKey(Display* display, const char* keysymName);
// With held, a modifier such as "Shift_L", down the whole time.
void typeKeys(Display* display, const std::vector<const char*>& keysymNames, const char* held = nullptr);
// The physical keys that type the keysyms in the keyboard layout the server
// has now (0 for one that none types), to press the same keys once another
// layout types other symbols on them.
std::vector<KeyCode> keysTyping(Display* display, const std::vector<const char*>& keysymNames);
// Presses and releases each key in turn.
void typeKeyCodes(Display* display, const std::vector<KeyCode>& codes);
void movePointer(Display* display, int x, int y);
// A mouse button, down or up: the first unless another is named (Button3
// is the right one; the wheel turns as Button4 and Button5).
void pressButton(Display* display, bool down, unsigned button = Button1);
void click(Display* display, int x, int y, unsigned button = Button1);
// A click in the middle of the area.
void click(Display* display, const Rect& area, unsigned button = Button1);
// Puts the pointer just inside the area's top-left corner: where keys go
// when no window manager gives the focus.
void movePointerInto(Display* display, const Rect& area);
