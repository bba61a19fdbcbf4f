// The window tree as another client sees it, and the windows' properties.
// Names, places, classes, the focus, and the window manager's marks.
#pragma once

#include <X11/Xlib.h>

#include <string>
#include <utility>
#include <vector>

#include "rect.h"

struct WindowTree {
    Window parent = None;
    std::vector<Window> children;
};

// The window's parent and children; empty for a window that is gone.
WindowTree queryTree(Display* display, Window window);
// Every window on the screen, mapped or not, the root first.
std::vector<Window> allWindows(Display* display);
// A viewable window whose WM_NAME is title, anywhere in the tree; None if none.
Window findWindow(Display* display, const std::string& title);
// Whether any window has the title, mapped or not.
bool anyWindowNamed(Display* display, const std::string& title);
std::vector<Window> viewableTopLevels(Display* display);
std::string windowName(Display* display, Window window);
// WM_CLASS as res_name and res_class; empty when the window has none.
std::pair<std::string, std::string> windowClass(Display* display, Window window);
// The window's area in root coordinates.
Rect geometryOnRoot(Display* display, Window window);
// The child of the root that holds the window: its frame under a
// reparenting window manager, the window itself otherwise.
Window topLevelOf(Display* display, Window window);
// The window that has the keyboard.
Window focusedWindow(Display* display);

// The 32-bit items of a window property of the given type; empty when it is
// absent or of another type.
std::vector<unsigned long> property32(Display* display, Window window, const char* property, Atom type);
// The window manager's check window named on the root, None when none runs.
Window supportingWmCheck(Display* display);
// Sets the root's Xft.dpi resource, as a desktop's settings daemon does.
void setXftDpi(Display* display, int dpi);
// Sets the root's resources to these lines ("Xft.antialias:\tfalse\n").
void setResources(Display* display, const std::string& resources);
