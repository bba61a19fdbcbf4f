// What the program asks of its platform besides the question: process set-up, the picture window's class, the game
// mode's guard.
#pragma once

// Runs first in main(), before GLUT sees the command line: prepares the
// process for the platform's window system.
void preparePlatform(int argc, char** argv);

// Gives the window whose GL context is current the program's window class,
// the one the question box has, so that docks and task bars match the
// picture to the desktop entry and group it with the box. Call it once the
// window exists and its context is current.
void setWindowClass();

// Call it just before glutEnterGameMode(). Escape gives the display its mode
// back, but a program killed, crashed or cut off from its server cannot, and
// would leave the whole desktop at the game mode's size; so where the
// platform does not undo a process's mode change itself, this starts a
// watcher that reads the present mode and gives it back once the program has
// ended without doing so. It also keeps stop signals from freezing the
// switched, grabbed desktop. Should the guard not start, a one-line warning
// says so and the program goes on without it.
void guardGameMode();
