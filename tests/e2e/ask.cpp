// Puts the question box up on its own and prints the answer, so the tests
// can tell Yes from No where the program itself would go on the same way. It
// prepares the box first, as the program does before glutInit, for the
// program's question; given a caption and a text, it asks those instead.
#include <cstdio>

#include "facts.h"
#include "question_box/question_box.h"

int main(int argc, char** argv)
{
    prepareQuestion(facts::caption.c_str(), facts::question.c_str());
    const bool other = argc == 3;
    const char* caption = other ? argv[1] : facts::caption.c_str();
    const char* text = other ? argv[2] : facts::question.c_str();
    std::puts(askYesNo(caption, text) ? "yes" : "no");
    return 0;
}
