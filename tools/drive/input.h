// XTEST input, as a user's keyboard and mouse would give it.
#pragma once

#include <X11/Xlib.h>

#include <vector>

#include "rect.h"

// Keys are named by their keysyms, as XStringToKeysym() takes them.
void pressKey(Display* display, const char* keysymName, bool down);
void typeKey(Display* display, const char* keysymName);
void typeKeys(Display* display, const std::vector<const char*>& keysymNames);
void movePointer(Display* display, int x, int y);
// The first button, down or up.
void pressButton(Display* display, bool down);
void click(Display* display, int x, int y);
// A click in the middle of the area.
void click(Display* display, const Rect& area);
// Puts the pointer just inside the area's top-left corner: where keys go
// when no window manager gives the focus.
void movePointerInto(Display* display, const Rect& area);
