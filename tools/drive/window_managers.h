// Window managers on a private server (openbox, xfwm4), and how they close a window.
#pragma once

#include <X11/Xlib.h>

#include <memory>
#include <string>

#include "program.h"
#include "server.h"

// Starts the openbox window manager on the server and waits until it manages
// new windows (it ignores those mapped while it starts up). Empty failure
// when it runs.
std::unique_ptr<Program> startOpenbox(const XServer& server, std::string& failure);

// Starts xfwm4 on the server (with --replace when another window manager is
// to make way) and waits until its start-up is over: it has announced
// itself on the root window and given a window mapped after that the
// keyboard (a window mapped sooner may stay without it). xfwm4 reads its
// settings over a session bus, so it runs in one of its own, and with a home
// of its own, so no user's settings change what it does. Empty failure when
// it runs.
std::unique_ptr<Program> startXfwm4(const XServer& server, std::string& failure, bool replace = false);

// What a window manager sends when the user closes a window.
void sendDeleteWindow(Display* display, Window window);
// Asks the running window manager to close the window, as its close button does.
void askWindowManagerToClose(Display* display, Window window);
