// The question box's screens: the monitor it belongs on, its work area, its place there, and the screens' changes.
#pragma once

#include "question_box/x11/box.h"

namespace questionbox {

// The monitor a dialog belongs on, in root coordinates: the one holding the
// pointer, else the primary one; the whole screen where the server tells of
// no monitors.
BoxMonitor dialogMonitor(Display* display, int screen);

// Lays the box out for the work area of its monitor, at first and again
// whenever the monitor or the scale changes. The box never grows past the
// area: its text wraps, its labels are shortened, and as a last resort its
// fonts shrink.
void layOutForMonitor(Box& box);
// The box's window centred in that area; where it is up, it is moved and
// sized there, its size hints first so that a window manager allows it.
BoxRect boxPlace(const Box& box);
void moveIntoPlace(Box& box);

// Asks for RandR's notifications of monitors switched on, off or resized.
void watchScreens(Box& box);
// Takes such a notification, with the others of its burst already queued,
// and notes the monitor the box now belongs on: its own where that is still
// there, maybe moved or resized, else the one under its middle, else the
// primary one. Change::none for other events, and where its monitor is as
// it was; Change::refit where the box must go onto another.
Change followScreens(Box& box, XEvent& event);

// Between the files of screen/.

// After the screens changed, the monitor a dialog that was on `before`
// belongs on: that one, where it is still there, maybe moved or resized;
// else the one holding (x, y), else the primary one.
BoxMonitor monitorAfterChange(Display* display, int screen, const BoxMonitor& before, int x, int y);
// Centred on the monitor, and moved onto it where it would stick out.
BoxRect placeOnMonitor(const BoxRect& monitor, int width, int height);
// The part of the monitor that the window manager leaves free of panels and
// docks (_NET_WORKAREA); the whole monitor where it publishes none.
BoxRect workArea(Display* display, int screen, const BoxRect& monitor);

}  // namespace questionbox
