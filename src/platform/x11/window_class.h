// The program's WM_CLASS on X11, for the question box's window as well as the picture's.
//
// The two share it so that task bars group them and match them to the desktop
// entry's StartupWMClass.
#pragma once

#include <X11/Xlib.h>

void setProgramClass(Display* display, Window window);
