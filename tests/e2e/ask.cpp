// Puts the question box up on its own and prints the answer, so the tests
// can tell Yes from No where the program itself would go on the same way.
#include <cstdio>

#include "question_box/question_box.h"

int main()
{
    std::puts(askYesNo("Start FullScreen?", "Click Yes to go to full screen (Recommended)") ? "yes" : "no");
    return 0;
}
