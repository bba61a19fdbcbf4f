// Waiting with deadlines on a live X connection.
#include "wait.h"

#include <poll.h>

// Tries the condition before looking at the deadline, so even a zero timeout gives it one try;
// events only wake the poll and are then dropped, so callers cannot read them afterwards.
bool waitFor(Display* display, std::chrono::milliseconds timeout, const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (condition()) {
            return true;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        pollfd p{ConnectionNumber(display), POLLIN, 0};
        poll(&p, 1, 20);
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
        }
    }
}
