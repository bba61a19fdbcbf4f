// What the program asks of its platform besides the question: process set-up, the picture window's class, whether
// the display is Xwayland, the game mode's guard.
#pragma once

// Runs first in main(), before GLUT sees the command line: prepares the
// process for the platform's window system.
void preparePlatform(int argc, char** argv);

// Gives the window whose GL context is current the program's window class,
// the one the question box has, so that docks and task bars match the
// picture to the desktop entry and group it with the box. Call it once the
// window exists and its context is current.
void setWindowClass();

// Whether the display is Xwayland, the X server through which a Wayland
// desktop shows X11 programs. There GLUT's game mode harms the session: its
// pointer grab confined to a window the size of the output crashes mutter,
// weston dies on its full-screen request for an override-redirect window,
// and kwin leaves that window unmanaged and unscaled. The compositor makes
// an ordinary window full screen at the output's size instead. Asks the
// server over a connection of its own; false where it cannot tell.
bool onXwayland();

// Call it just before glutEnterGameMode(). Escape gives the display its mode
// back, but a program killed, crashed or cut off from its server cannot, and
// would leave the whole desktop at the game mode's size; so where the
// platform does not undo a process's mode change itself, this starts a
// watcher that reads the present mode and gives it back once the program has
// ended without doing so. It also keeps stop signals from freezing the
// switched, grabbed desktop. Should the guard not start, a one-line warning
// says so and the program goes on without it.
void guardGameMode();
