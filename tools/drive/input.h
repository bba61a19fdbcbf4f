// XTEST input, as a user's keyboard and mouse would give it.
#pragma once

#include <X11/Xlib.h>

// Keys are named by their keysyms, as XStringToKeysym() takes them.
void pressKey(Display* display, const char* keysymName, bool down);
void typeKey(Display* display, const char* keysymName);
void movePointer(Display* display, int x, int y);
// The first button, down or up.
void pressButton(Display* display, bool down);
void click(Display* display, int x, int y);
