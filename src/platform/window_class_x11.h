// The program's WM_CLASS on X11, which the question box and the picture
// window share so that task bars group them and match them to the desktop
// entry's StartupWMClass.
#pragma once

#include <X11/Xlib.h>

void setProgramClass(Display* display, Window window);
