// The question box's keyboard focus: whether it holds the keyboard, which decides whether its focus ring shows.
#include "question_box/x11/box.h"

// Every focus change that reaches the box's own window tells: it has the
// keyboard after a FocusIn, also one that follows the pointer (with no window
// manager) or ends another client's keyboard grab, and loses it after a
// FocusOut, also one for a grab, which takes the keys elsewhere. Changes
// between the window and windows inside it would tell nothing, but it has
// none. The focused button is kept, so the ring comes back where it was.
bool followFocus(Box& box, const XFocusChangeEvent& event)
{
    if (event.detail == NotifyInferior) {
        return false;
    }
    const bool hasKeyboard = event.type == FocusIn;
    if (hasKeyboard == box.hasKeyboard) {
        return false;
    }
    box.hasKeyboard = hasKeyboard;
    return true;
}
