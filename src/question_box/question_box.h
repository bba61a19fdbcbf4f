// The modal Yes/No question the program asks before it opens its window.
#pragma once

// Starts what the question needs before it is asked and GLUT does not, such
// as its fonts, beside glutInit, which takes longer; call it first, before
// glutInit. askYesNo() takes the result over, and does all of it itself
// where nothing was started.
void prepareQuestion();

// Shows a modal question with Yes and No, Yes as the default, and waits for
// the answer. True only for Yes: No, closing the box, and a box that cannot
// be shown (the reason goes to standard error) all count as No.
bool askYesNo(const char* caption, const char* text);
