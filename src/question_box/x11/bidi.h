// Text in the order and the forms it is drawn in, for scripts written right to left or joined.
#pragma once

#include <string>

struct VisualText {
    std::u32string characters;  // left to right as drawn, Arabic letters in their joining forms
    int mnemonic = -1;          // the index that the marked logical character went to, or -1
    bool rightToLeft = false;   // the direction of the text's first strong character
};

// One line of logical text as the Unicode bidirectional algorithm orders
// it, with Arabic shaped into presentation forms and lam-alef ligatures.
VisualText visualText(const std::u32string& logical, int mnemonic);

std::string utf8(const std::u32string& text);
