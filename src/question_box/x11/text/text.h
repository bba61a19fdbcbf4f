// The question box's text: its fonts and their measures, the buttons' labels, and the user's language.
#pragma once

#include "question_box/x11/box.h"

namespace questionbox {

// The text font, the desktop's where it names one, sized for the box's dpi
// and shrink and rendered as the desktop says; false where the server has
// none at all.
bool openTextFont(Box& box);
// The icon's "?" font, sized for the icon that the text font gives, in place
// of the one it had. The text font stands in where it is missing.
void openMarkFont(Box& box);
// The text font again, and with it the labels, whose own font takes its
// size, and the mark; false, with all as it was, where no text font opens.
bool rescaleFonts(Box& box);
void closeFonts(Box& box);

// A font's measures, which the layout and the drawing take.
bool isOpen(const BoxFont& font);
int ascent(const BoxFont& font);
int descent(const BoxFont& font);
int textWidth(Display* display, const BoxFont& font, const TextLine& line);
// The side of the icon beside text in the font.
int iconSide(const BoxFont& font);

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
// What the button says, in UTF-8 and in reading order, in the user's
// language: the name screen readers give it too.
const char* buttonLabel(const Box& box, int button);

// The button that a typed character answers in the user's language, or
// none: y and n always, and the printing characters that the locale's
// patterns accept (o for oui in French).
int buttonAnsweredBy(const BoxLanguage& language, char32_t character);

// Between the files of text/: the language read for the labels.

// Reads the language the environment names for LC_MESSAGES (LC_ALL,
// LC_MESSAGES, LANG), without changing the process's own locale. A locale
// that is not installed counts as C, which has no words.
void openLanguage(BoxLanguage& language);
void closeLanguage(BoxLanguage& language);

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

}  // namespace questionbox
