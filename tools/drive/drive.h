// The harness in one include: every part of driving the program on a private X server.
// The end-to-end tests, the headless run and the benchmark take it.
#pragma once

#include "facts.h"            // what the program shows and prints
#include "ink.h"              // text ink: the question's labels drawn, ink in any dialog
#include "input.h"            // XTEST keys and pointer
#include "modes.h"            // the display's mode, grabs and processes a full-screen program may leave
#include "pixels.h"           // captures, the triangle's probes, the question's buttons, PNG
#include "program.h"          // the program under test: start, end, status, output, environment
#include "rect.h"             // rectangles of the screen
#include "scratch.h"          // scratch folders and text files
#include "server.h"           // Xvfb, Xorg with the dummy driver, Xwayland under five compositors
#include "steps.h"            // the question, the picture window, the triangle
#include "wait.h"             // waiting with deadlines
#include "window_managers.h"  // openbox, xfwm4, and closing windows as they do
#include "window_tree.h"      // the window tree and window properties
#include "xsettings.h"        // a desktop's XSETTINGS manager
