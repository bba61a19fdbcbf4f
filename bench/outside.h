// What the benchmark sees of a program from outside it: its windows mapped
// by the root's events, its pictures by screen captures, its peak memory by
// /proc. The times are taken on this harness's clock.
#pragma once

#include <sys/types.h>

#include <X11/Xlib.h>

#include <chrono>
#include <optional>

#include "rect.h"

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start);

// A top-level window as the root's events describe it: with no window
// manager, a child of the root, whose place they give in root coordinates.
struct Mapped {
    Window window = None;
    Rect area{};
};

// The next top-level window mapped on the server, where the events before
// its map placed it. Knowing its place from them, the first capture can
// follow the map at once, with no round trip to ask for it.
std::optional<Mapped> nextPlacedMap(Display* d, std::chrono::milliseconds timeout);
// The next top-level window mapped on the server.
std::optional<Window> nextMap(Display* d, std::chrono::milliseconds timeout);
// Drops every event the server has sent so far.
void drainEvents(Display* d);

// What a question looks like once it is shown: a bare window once mapped; a
// dialog once its text's ink is on screen; the question box once both its
// labels are (it draws them last).
enum class Shows { window, text, labels };

// Polls the window's pixels without pause until it shows what it should, and
// gives the time the capture that first showed it was asked for: the server
// had it on screen by then, or within that one capture (about 1 ms).
std::optional<Clock::time_point> pollUntilShown(Display* d, const Rect& where, Shows shows,
                                                std::chrono::milliseconds timeout);
// Polls the window's pixels without pause until the triangle is right for
// its size; the polling bounds the resolution to one capture (about 1 ms).
bool pollForTriangle(Display* d, Window w, std::chrono::milliseconds timeout);

// The process's peak resident memory (VmHWM) in KiB; -1 where /proc has none.
long peakMemoryKiB(pid_t pid);
