// The modal Yes/No question the program asks before it opens its window.
#pragma once

// Starts making the question's box, all but showing it, beside glutInit,
// which takes longer: call it first, before glutInit, with the question that
// askYesNo() will ask. askYesNo() takes the result over, and does all of it
// itself where nothing was started or another question is asked. The texts
// must last until the question is answered.
void prepareQuestion(const char* caption, const char* text);

// Shows a modal question with Yes and No, Yes as the default, and waits for
// the answer. True only for Yes: No, closing the box, and a box that cannot
// be shown (the reason goes to standard error) all count as No.
bool askYesNo(const char* caption, const char* text);
