// Process set-up for Windows: none is needed; the system's message box and
// freeglut share the desktop without being told.
#include "platform/platform.h"

void preparePlatform(int /*argc*/, char** /*argv*/) {}
