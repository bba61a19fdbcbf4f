// The Yes/No question on Windows: the system's own message box.
#include <windows.h>

#include <cstdio>
#include <cstring>

#include "question_box/question_box.h"

namespace {

// MessageBoxA answers 0 only when it could not show the box at all (no
// desktop for this process, say); the user never saw the question.
void reportFailure(const char* caption)
{
    char reason[256] = "unknown error";
    const DWORD error = GetLastError();
    FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0, reason, sizeof reason,
                   nullptr);
    // The system's text ends with a line break of its own.
    for (char* end = reason + std::strlen(reason); end > reason && (end[-1] == '\n' || end[-1] == '\r');) {
        *--end = '\0';
    }
    std::fprintf(stderr, "vantrelle: cannot show the question \"%s\": %s\n", caption, reason);
}

}  // namespace

// The system's message box needs nothing made before it is called.
void prepareQuestion(const char* /*caption*/, const char* /*text*/) {}

bool askYesNo(const char* caption, const char* text)
{
    const int answer = MessageBoxA(nullptr, text, caption, MB_YESNO | MB_ICONQUESTION);
    if (answer == 0) {
        reportFailure(caption);
    }
    return answer == IDYES;
}
