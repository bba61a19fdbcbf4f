// Puts the question box up on its own and prints the answer, so the tests
// can tell Yes from No where the program itself would go on the same way. It
// prepares the box first, as the program does before glutInit.
#include <cstdio>

#include "facts.h"
#include "question_box/question_box.h"

int main()
{
    prepareQuestion();
    std::puts(askYesNo(facts::caption.c_str(), facts::question.c_str()) ? "yes" : "no");
    return 0;
}
