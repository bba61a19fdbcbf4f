// Process set-up on Windows, freeglut's warnings taken in hand; the picture window's class needs nothing.
//
// The system's message box and freeglut share the desktop without being told,
// and the task bar groups windows by their process.
#include <GL/freeglut.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/platform.h"

namespace {

// freeglut's word when the display cannot take the game mode asked for. The
// program then goes on in its window as after No, which calls for none.
constexpr char gameModeRefused[] = "The graphics mode is not supported.";

const char* programName = nullptr;

// Every other warning reads as freeglut itself would print it.
void passOnWarning(const char* format, va_list arguments)
{
    if (std::strncmp(format, gameModeRefused, sizeof gameModeRefused - 1) == 0) {
        return;
    }
    std::fputs("freeglut ", stderr);
    if (programName != nullptr && *programName != '\0') {
        std::fprintf(stderr, "(%s): ", programName);
    }
    std::vfprintf(stderr, format, arguments);
    std::fputc('\n', stderr);
}

}  // namespace

void preparePlatform(int argc, char** argv)
{
    programName = argc > 0 ? argv[0] : nullptr;
    glutInitWarningFunc(passOnWarning);
}

void setWindowClass() {}
