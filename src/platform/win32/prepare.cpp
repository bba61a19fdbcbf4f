// Process set-up and the picture window's class on Windows: neither needs anything.
//
// The system's message box and freeglut share the desktop without being told,
// and the task bar groups windows by their process.
#include "platform/platform.h"

void preparePlatform(int /*argc*/, char** /*argv*/) {}

void setWindowClass() {}
