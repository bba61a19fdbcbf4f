// Waiting on a condition with a deadline, woken by the server's events.
#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <functional>

// Tries condition until it holds or the timeout passes. Between tries it waits
// for events on the connection, at most 20 ms, so a change of window state
// is seen at once and pixels are polled.
bool waitFor(Display* display, std::chrono::milliseconds timeout, const std::function<bool()>& condition);
