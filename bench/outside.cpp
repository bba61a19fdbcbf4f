// The benchmark's looks at a program from outside: the root's events, screen
// captures polled without pause, and /proc.
#include "outside.h"

#include <poll.h>

#include <fstream>
#include <map>
#include <string>

#include "drive.h"

namespace {

// Ink enough for a line of text, more than a dialog's borders leave.
constexpr int textInk = 100;

bool shown(Shows shows, const Capture& picture)
{
    // A mapped window is enough for Shows::window, so its first capture passes; the other two look
    // at the pixels.
    switch (shows) {
    case Shows::window:
        return true;
    case Shows::text:
        return inkPixels(picture, {0, 0, picture.area().width, picture.area().height}) >= textInk;
    case Shows::labels:
        return questionLabelsShown(picture);
    }
    return false;
}

}  // namespace

double millisecondsSince(Clock::time_point start)
{
    // The double keeps fractions of a millisecond: 1500 µs give 1.5.
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::optional<Mapped> nextPlacedMap(Display* d, std::chrono::milliseconds timeout)
{
    // Remembering places from earlier events saves a round trip to the server once the map
    // arrives. It needs the root's substructure events selected on this connection.
    std::map<Window, Rect> placed;
    const auto deadline = Clock::now() + timeout;
    while (Clock::now() < deadline) {
        while (XPending(d) > 0) {
            XEvent event;
            XNextEvent(d, &event);
            if (event.type == CreateNotify) {
                const XCreateWindowEvent& e = event.xcreatewindow;
                // X gives the outer corner but a size without the border, so x = 100 with a border
                // of 2 puts the contents at 102.
                placed[e.window] = {e.x + e.border_width, e.y + e.border_width, e.width, e.height};
            } else if (event.type == ConfigureNotify) {
                const XConfigureEvent& e = event.xconfigure;
                placed[e.window] = {e.x + e.border_width, e.y + e.border_width, e.width, e.height};
            } else if (event.type == MapNotify) {
                // A window created before these events were read has no entry, so the server is
                // asked. Later events stay queued for the next call.
                const auto where = placed.find(event.xmap.window);
                return Mapped{event.xmap.window,
                              where != placed.end() ? where->second : geometryOnRoot(d, event.xmap.window)};
            }
        }
        // XPending comes first because Xlib may already hold events that poll cannot see on the
        // socket. The 5 ms bound lets the deadline be checked again.
        pollfd p{ConnectionNumber(d), POLLIN, 0};
        poll(&p, 1, 5);
    }
    return std::nullopt;
}

std::optional<Window> nextMap(Display* d, std::chrono::milliseconds timeout)
{
    const std::optional<Mapped> mapped = nextPlacedMap(d, timeout);
    return mapped ? std::optional<Window>(mapped->window) : std::nullopt;
}

void drainEvents(Display* d)
{
    // The round trip brings in everything the server has sent so far; otherwise an old MapNotify
    // could be taken for the next program's window.
    XSync(d, False);
    while (XPending(d) > 0) {
        XEvent event;
        XNextEvent(d, &event);
    }
}

std::optional<Clock::time_point> pollUntilShown(Display* d, const Rect& where, Shows shows,
                                                std::chrono::milliseconds timeout)
{
    const auto deadline = Clock::now() + timeout;
    while (Clock::now() < deadline) {
        // The time from before the capture is returned, so a successful capture begun at 40 ms and
        // lasting 6 ms counts as 40.
        const auto asked = Clock::now();
        if (shown(shows, Capture(d, where))) {
            return asked;
        }
    }
    return std::nullopt;
}

bool pollForTriangle(Display* d, Window w, std::chrono::milliseconds timeout)
{
    const auto deadline = Clock::now() + timeout;
    while (Clock::now() < deadline) {
        // The geometry is asked for on every try, so a window that moves or is resized is
        // followed.
        if (triangleProblem(Capture(d, geometryOnRoot(d, w))).empty()) {
            return true;
        }
    }
    return false;
}

long peakMemoryKiB(pid_t pid)
{
    // For a process already gone the file does not open, the loop never runs and the result is -1,
    // so this must be read while the program lives.
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0) {
            // stol skips the blanks and stops at the unit: "VmHWM:   5120 kB" gives 5120.
            return std::stol(line.substr(6));
        }
    }
    return -1;
}
