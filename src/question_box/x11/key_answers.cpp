// Keys to the characters they type, for the locale's patterns to judge.
#include "question_box/x11/key_answers.h"

#include "question_box/x11/box_libraries.h"

int buttonAnsweredByKey(const BoxLanguage& language, KeySym keysym)
{
    // Zero for keysyms that type no character.
    const char32_t character = xkbcommon().xkb_keysym_to_utf32(static_cast<xkb_keysym_t>(keysym));
    return buttonAnsweredBy(language, character);
}
