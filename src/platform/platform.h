// What the program asks of its platform besides the question: process set-up, and the picture window's class.
#pragma once

// Runs first in main(), before GLUT sees the command line: prepares the
// process for the platform's window system.
void preparePlatform(int argc, char** argv);

// Gives the window whose GL context is current the program's window class,
// the one the question box has, so that docks and task bars match the
// picture to the desktop entry and group it with the box. Call it once the
// window exists and its context is current.
void setWindowClass();
