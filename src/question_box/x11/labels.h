// The buttons' labels as the question box draws them: their words, font, order and underlined letter.
#pragma once

#include "question_box/x11/language.h"

#include <X11/Xft/Xft.h>

#include <array>
#include <string>

struct BoxFont;

struct DrawnLabel {
    std::string name;       // UTF-8 in reading order: what the button says
    std::string visual;     // UTF-8, left to right as drawn
    int mnemonicStart = 0;  // the answering character's bytes in visual
    int mnemonicLength = 0;
};

struct BoxLabels {
    BoxLanguage language;
    std::array<DrawnLabel, 2> buttons;  // yes, no
    XftFont* ownFont = nullptr;         // where the text font lacks their letters, a sans font that has them
    bool rightToLeft = false;
};

// Reads the user's language and makes the labels. Where no font has the
// language's letters, or the text is in a core font with nothing beyond
// ASCII, the labels are "Yes" and "No".
void openLabels(Display* display, int screen, const BoxFont& textFont, BoxLabels& labels);
void closeLabels(Display* display, BoxLabels& labels);

// The font the labels are drawn in.
BoxFont labelFont(const BoxLabels& labels, const BoxFont& textFont);

// The label as drawn in the font, shortened where it is wider than width:
// an ellipsis stands for the end of its words, on the right where they read
// left to right, else on the left. A locale's word can be of any length.
DrawnLabel fittedLabel(Display* display, const BoxFont& font, const DrawnLabel& label, int width, bool rightToLeft);
