// What the harness needs of each Wayland compositor it nests on an Xvfb: its command, and how it says it is ready.
//
// Each compositor's file builds its command line; compositor.cpp starts it
// with a private runtime folder and waits until the ready script it runs
// once its X display is up has reported that display.
#pragma once

#include <string>
#include <vector>

// Where a compositor is nested.
struct Nest {
    std::string host;     // the Xvfb's display, on which its output is a window
    std::string runtime;  // its XDG_RUNTIME_DIR and HOME, made for it alone
    // The script to run in the compositor's session once its X display is
    // up (DISPLAY and XAUTHORITY set): it writes them where the harness
    // waits for them. Given "stay", it then waits as long as the X server
    // lives, for compositors that end when the command they started ends.
    std::string readyScript;
};

// How to start one compositor; failure says why it cannot be, where it cannot.
struct CompositorCommand {
    std::vector<std::string> command;
    std::vector<std::string> environment;  // beyond PATH, DISPLAY, XDG_RUNTIME_DIR and HOME
    std::string failure;
};

CompositorCommand mutterCommand(const Nest& nest);
CompositorCommand kwinCommand(const Nest& nest);
// sway or cage, which both refuse to run as root.
CompositorCommand swayCommand(const Nest& nest);
CompositorCommand cageCommand(const Nest& nest);
// The environment both run on wlroots' X11 backend with: drawn in software,
// with no input devices but the X11 window's.
std::vector<std::string> wlrootsEnvironment();
