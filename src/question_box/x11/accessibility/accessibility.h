// The question box on the accessibility bus for screen readers: the hooks its event loop calls.
//
// On the bus the box is an alert named by its caption, holding its text and
// the Yes and No push buttons. Nothing of it is loaded unless accessibility
// is on.
#pragma once

namespace questionbox {

struct Box;

// The box's accessible objects and the bridge that serves them on the bus.
class BoxAccessibility;

// Starts finding out whether a screen reader wants the box; call it once
// the window is on its way to the screen. The box goes on the accessibility
// bus once the buses have answered, from waitForInput(). Every other hook
// does nothing for a box that is not on the bus.
void openAccessibility();

// Waits until the X connection has an event queued, serving the bus in the
// meantime, or putting the box on it once the buses have answered. Returns
// the button that a screen reader clicked instead, or -1.
int waitForInput(Box& box);

// Tells screen readers where the focus is whenever it has moved; call it
// after each event the box has handled.
void announceFocus(Box& box);

// Takes the box off the bus; the program then no longer answers there.
void closeAccessibility(Box& box);

}  // namespace questionbox
