// The start-up steps that run between GLUT's set-up and the main loop's first frame.
#pragma once

// The full-screen question, prepared before glutInit and asked after it.
constexpr const char* fullscreenCaption = "Start FullScreen?";
constexpr const char* fullscreenText = "Click Yes to go to full screen (Recommended)";

// Asks whether to run full screen and, on Yes, enters the 640 x 480 game
// mode where GLUT can set it; on Xwayland it opens the window instead and
// asks the compositor to show it full screen. Sets the fullscreen flag.
void chooseFullscreen();

// Opens the 350 x 350 window at (100, 100) with the program's title, and
// makes it the current window.
void openWindow();

// Prints the driver report and key help, and sets the render state. Needs the
// window's context current.
void initGL();
