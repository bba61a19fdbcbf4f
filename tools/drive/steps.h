// The steps most runs of the program take: its question, its picture window, its triangle.
#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <string>

#include "pixels.h"

// The question box when it is up, None otherwise.
Window findQuestion(Display* display);
// Waits until the question box is up and both its buttons are drawn, and,
// where it holds the keyboard or a window manager runs, which gives it the
// keyboard, its focus ring too; fills box.
bool waitForQuestion(Display* display, std::chrono::milliseconds timeout, QuestionButtons& box);
// Waits for the titled picture window; None if it is not up by the deadline.
Window waitForPictureWindow(Display* display, std::chrono::milliseconds timeout);
// Waits until the triangle is right for the window's size, the size and
// place it has at each look; empty then, otherwise what was last wrong. The
// picture is looked for on screen, the connection that shows it when that
// is not display (see XServer::screenDisplay()).
std::string waitForTriangle(Display* display, Window window, std::chrono::milliseconds timeout,
                            Display* screen = nullptr);
// The same for a fixed area of the screen.
std::string waitForTriangle(Display* display, const Rect& area, std::chrono::milliseconds timeout);
