// What the program asks of its platform: the set-up a process needs before
// it opens any connection, the modal Yes/No question, and the picture
// window's class.
#pragma once

// Runs first in main(), before GLUT sees the command line: prepares the
// process for the platform's window system.
void preparePlatform(int argc, char** argv);

// Shows a modal question with Yes and No, Yes as the default, and waits for
// the answer. True only for Yes: No, closing the box, and a box that cannot
// be shown (the reason goes to standard error) all count as No.
bool askYesNo(const char* caption, const char* text);

// Gives the window whose GL context is current the program's window class,
// the one the question box has, so that docks and task bars match the
// picture to the desktop entry and group it with the box. Call it once the
// window exists and its context is current.
void setWindowClass();
