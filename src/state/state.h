// The one piece of state shared by start-up, rendering and input.
#pragma once

// True once the user has answered Yes and the display has been switched to
// the game mode; written only by chooseFullscreen().
extern bool fullscreen;
