// The keyboard callback, the program's own way of ending, and the ends of the
// game mode that come from outside.
#pragma once

void keyboard(unsigned char key, int x, int y);
[[noreturn]] void quit();

// The game-mode window's close callback: a close request ends the program,
// the display's mode given back, as a close ends the windowed program.
void gameModeClosed();
// The game-mode window's status callback: the window hidden or destroyed by
// another program ends it, the display's mode given back.
void gameModeWindowStatus(int state);
