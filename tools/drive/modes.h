// A program in the game mode, seen from outside: the way in, what it may
// leave behind on a server (the display's mode, grabs, processes of its
// own), and a way another client can end it there.
#pragma once

#include <X11/Xlib.h>
#include <sys/types.h>

#include <ostream>
#include <string>
#include <vector>

#include "program.h"

// The display's present mode as XF86VidMode reports it; 0 x 0 where it
// cannot tell.
struct DisplayMode {
    int width = 0;
    int height = 0;
    bool operator==(const DisplayMode& o) const { return width == o.width && height == o.height; }
    bool operator!=(const DisplayMode& o) const { return !(*this == o); }
};
std::ostream& operator<<(std::ostream& out, const DisplayMode& mode);
DisplayMode currentMode(Display* display);

// Answers Yes in the program's question box, as a user would, and waits for
// the mode to switch to 640 x 480 and show the whole triangle. Empty when it
// does; otherwise what went wrong.
std::string answerYesAndWaitForGameMode(Display* display, const Program& program);

// Whether this client can grab the keyboard and the pointer, as another
// program would; each grab is released at once.
bool canGrabKeyboardAndPointer(Display* display);

// The running processes of the executable whose environment names the
// display, however they came to be: started, forked, or left behind in
// sessions of their own. Zombies have no executable and are not counted.
std::vector<pid_t> processesOf(const std::string& executable, const std::string& displayName);

// Ends the connection of the client that made the window, as xkill does.
void killClientOf(Display* display, Window window);
