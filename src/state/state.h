// The one piece of state shared by start-up, rendering and input.
#pragma once

// True once the user has answered Yes and the picture runs full screen: in
// GLUT's game mode, or on Xwayland in the program's window, which the
// compositor shows full screen. Whether a game mode was entered, and is to
// be left, is GLUT's to tell (GLUT_GAME_MODE_ACTIVE). Written only by
// chooseFullscreen().
extern bool fullscreen;
