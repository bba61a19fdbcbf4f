// The modal Yes/No question the program asks before it opens its window.
#pragma once

// Shows a modal question with Yes and No, Yes as the default, and waits for
// the answer. True only for Yes: No, closing the box, and a box that cannot
// be shown (the reason goes to standard error) all count as No.
bool askYesNo(const char* caption, const char* text);
