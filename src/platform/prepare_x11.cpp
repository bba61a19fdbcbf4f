// Process set-up for X11: one display for the question box and for GLUT.
#include <cstdlib>
#include <cstring>

#include "platform/platform.h"

// The question box opens its own X connection before GLUT has a window, and
// glutInit takes "-display NAME" out of argv. Handing the name on through
// DISPLAY makes both connections go to the same server; like GLUT, the last
// -display wins.
void preparePlatform(int argc, char** argv)
{
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "-display") == 0) {
            setenv("DISPLAY", argv[i + 1], 1);
            ++i;
        }
    }
}
