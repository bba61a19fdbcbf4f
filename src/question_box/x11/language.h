// The user's language in the question box: the words on its buttons, and what answers them.
#pragma once

#include <regex.h>

#include <array>
#include <clocale>
#include <string>

// What the C library's locale data for LC_MESSAGES says of yes and no: the
// words (YESSTR, NOSTR) and the patterns that answers match (YESEXPR,
// NOEXPR). Index 0 is yes, 1 is no, as the box numbers its buttons.
struct BoxLanguage {
    locale_t locale = nullptr;            // LC_MESSAGES and, to read it, LC_CTYPE of the same locale
    std::array<std::u32string, 2> words;  // first letter capitalised; empty where the locale has none
    std::array<regex_t, 2> expressions{};
    std::array<bool, 2> compiled{};
};

// Reads the language the environment names for LC_MESSAGES (LC_ALL,
// LC_MESSAGES, LANG), without changing the process's own locale. A locale
// that is not installed counts as C, which has no words.
void openLanguage(BoxLanguage& language);
void closeLanguage(BoxLanguage& language);

// The button (0 yes, 1 no) that a typed character answers, or -1: y and n
// always, and the printing characters that the locale's patterns accept (o
// for oui in French).
int buttonAnsweredBy(const BoxLanguage& language, char32_t character);

// A button's label as it reads, in logical order, and which of its
// characters is the one that answers it.
struct ButtonLabel {
    std::u32string text;
    int mnemonic = -1;  // index into text
};

// The locale's word where it has one and localWords is true, "Yes" or "No"
// otherwise. The mnemonic is the first of its letters that answers the
// button; a word with none, as Japanese has, gets "(Y)" or "(N)" after it.
ButtonLabel languageLabel(const BoxLanguage& language, int button, bool localWords);
