// Which button a key answers in the user's language.
#pragma once

#include "question_box/x11/language.h"

#include <X11/X.h>

// The button (0 yes, 1 no) that the character a keysym types answers, or -1.
int buttonAnsweredByKey(const BoxLanguage& language, KeySym keysym);
