// Text ink on screen: the dark pixels that drawn text leaves, in the question box's labels and in any dialog.
#pragma once

#include "pixels.h"
#include "rect.h"

// Whether a pixel is text ink: every channel dark, as the core of
// antialiased text is on a light face. The box's blue icon, focus ring and
// grey borders are not.
bool isInk(Rgb colour);
// The ink pixels within an area of the capture, in the capture's coordinates.
int inkPixels(const Capture& picture, const Rect& within);
// True when a capture of the question box shows both buttons with their
// labels' ink inside: its drawing puts the labels on screen last.
bool questionLabelsShown(const Capture& box);
