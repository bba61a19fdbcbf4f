// The question box's input: what a key means to it in any keyboard group, and whether it holds the keyboard.
#pragma once

#include "question_box/x11/box.h"

namespace questionbox {

// The key as the box reads it. A letter key of a non-Latin script stands
// for the y or n that the same key types in another configured group, as
// toolkit mnemonics do; y and N come back in lower case.
KeySym boxKeysym(Display* display, XKeyEvent& event);
// The key as typed in the active group, in lower case.
KeySym typedKeysym(Display* display, XKeyEvent& event);
// The button (0 yes, 1 no) that the character a keysym types answers in
// the user's language, or -1.
int buttonAnsweredByKey(const BoxLanguage& language, KeySym keysym);

// Notes whether the box holds the keyboard; true when the focus ring must
// be drawn again for it.
bool followFocus(Box& box, const XFocusChangeEvent& event);

}  // namespace questionbox
