// The Yes/No question on Windows: the system's own message box.
#include <windows.h>

#include "question_box/question_box.h"

bool askYesNo(const char* caption, const char* text)
{
    return MessageBoxA(nullptr, text, caption, MB_YESNO | MB_ICONQUESTION) == IDYES;
}
