// The question box's keys: what a key press means to it, in whatever keyboard group is active.
#include "question_box/x11/box.h"
#include "question_box/x11/input/input.h"
#include "question_box/x11/libraries/libraries.h"
#include "question_box/x11/text/text.h"

#include <X11/XKBlib.h>
#include <X11/keysym.h>

namespace questionbox {

namespace {

// Unicode keysyms carry the code point above this bit.
constexpr KeySym unicodeKeysym = 0x1000000;

// Letters of scripts other than Latin: the legacy keysym blocks for kana,
// Arabic, Cyrillic, Greek, Hebrew, Thai and Hangul, and the Unicode keysyms
// from Greek on that are not Latin Extended Additional, plus the East Asian
// scripts. Signs and punctuation in between do no harm: they answer nothing.
bool nonLatinLetter(KeySym keysym)
{
    if (keysym >= 0x400 && keysym < 0x800) {
        return true;
    }
    if (keysym >= 0xc00 && keysym < 0xf00) {
        return true;
    }
    if (keysym < unicodeKeysym || keysym > unicodeKeysym + 0x10ffff) {
        return false;
    }
    const KeySym code = keysym - unicodeKeysym;
    return (code >= 0x370 && code < 0x2000 && !(code >= 0x1e00 && code < 0x1f00)) || (code >= 0x3040 && code < 0xd800);
}

KeySym lowerCase(KeySym keysym)
{
    KeySym lower = NoSymbol;
    KeySym upper = NoSymbol;
    XConvertCase(keysym, &lower, &upper);
    return lower;
}

}  // namespace

// Xlib's connections use XKB from the start, so event states carry the
// active group.
KeySym typedKeysym(Display* display, XKeyEvent& event)
{
    KeySym typed = NoSymbol;
    unsigned consumed = 0;
    if (XkbLookupKeySym(display, static_cast<KeyCode>(event.keycode), event.state, &consumed, &typed) == False) {
        typed = XLookupKeysym(&event, 0);
    }
    return lowerCase(typed);
}

KeySym boxKeysym(Display* display, XKeyEvent& event)
{
    const auto keycode = static_cast<KeyCode>(event.keycode);
    const KeySym typed = typedKeysym(display, event);
    if (!nonLatinLetter(typed)) {
        return typed;
    }
    for (int group = 0; group < XkbNumKbdGroups; ++group) {
        const KeySym other = lowerCase(XkbKeycodeToKeysym(display, keycode, group, 0));
        if (other == XK_y || other == XK_n) {
            return other;
        }
    }
    return typed;
}

int buttonAnsweredByKey(const BoxLanguage& language, KeySym keysym)
{
    // Zero for keysyms that type no character.
    const char32_t character = xkbcommon().xkb_keysym_to_utf32(static_cast<xkb_keysym_t>(keysym));
    return buttonAnsweredBy(language, character);
}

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

}  // namespace questionbox
