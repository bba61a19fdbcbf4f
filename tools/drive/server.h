// Private X servers of every kind: Xvfb, Xorg with the dummy driver, Xwayland under weston.
#pragma once

#include <X11/Xlib.h>
#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

#include "scratch.h"

// A private X server on a display number of its own choosing (-displayfd),
// with a connection of our own to watch and drive it. Stopped by the destructor.
class XServer {
public:
    enum class Kind {
        xvfb,       // 1024x768, depth 24: the windowed cases
        xorgDummy,  // Xorg's dummy driver with 1024x768 and 640x480 modes: full screen
        xwayland,   // Xwayland under weston, whose output is a 1024x768 window on a private Xvfb
        // Xorg's dummy driver with two 1280x1024 outputs side by side, the
        // left one primary: a 2560x1024 screen of two RandR monitors.
        xorgTwoMonitors,
        // Xorg's dummy driver on two 1024x768 X screens side by side, joined
        // by Xinerama into one 2048x768 screen; Xorg leaves RandR out then.
        xorgXinerama,
    };

    // extraArgs go to the server's command line (for Xwayland, weston's).
    explicit XServer(Kind kind, const std::vector<std::string>& extraArgs = {});
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    // Empty when the server runs; otherwise why it does not.
    const std::string& failure() const { return failure_; }
    const std::string& name() const { return name_; }
    Display* display() const { return display_; }
    // The connection whose root window shows what the user sees, at the same
    // coordinates as on display(): display() itself, except for Xwayland,
    // which keeps no picture of its root window (capturing it fails); there
    // it is the Xvfb that shows weston's output.
    Display* screenDisplay() const;
    // Whether the server (for Xwayland, weston) still runs.
    bool running() const;
    // A folder that lasts as long as the server, for the programs run on it.
    const std::string& scratchPath() const { return scratch_.path(); }

private:
    // Each sets name_ or failure_.
    void startServer(Kind kind, const std::vector<std::string>& extraArgs);
    void startWeston(const std::vector<std::string>& extraArgs);

    ScratchDir scratch_;
    std::unique_ptr<XServer> host_;  // weston's Xvfb; stopped after weston
    pid_t pid_ = -1;
    std::string name_;
    std::string failure_;
    Display* display_ = nullptr;
};

// Runs a short command on the server to its end; empty when it succeeded,
// otherwise what it said.
std::string runOn(const XServer& server, const std::vector<std::string>& command);
