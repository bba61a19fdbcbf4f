// Private X servers of every kind: Xvfb, Xorg with the dummy driver, Xwayland under five Wayland compositors.
#pragma once

#include <X11/Xlib.h>
#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

#include "process.h"
#include "scratch.h"

// A private X server on a display number of its own choosing (-displayfd),
// with a connection of our own to watch and drive it. Stopped by the destructor.
class XServer {
public:
    enum class Kind {
        xvfb,       // 1024x768, depth 24: the windowed cases
        xorgDummy,  // Xorg's dummy driver with 1024x768 and 640x480 modes: full screen
        // Xwayland under a Wayland compositor whose one output is a 1024x768
        // window filling a private Xvfb, with a runtime folder of its own:
        weston,  // weston with its xwayland module
        mutter,  // GNOME's, nested, with a session bus of its own
        kwin,    // KDE's kwin_wayland on its X11 backend, with a session bus of its own
        sway,    // wlroots' tiling compositor, as an unprivileged user where the tests run as root
        cage,    // wlroots' kiosk compositor, likewise
        // Xorg's dummy driver with two 1280x1024 outputs side by side, the
        // left one primary: a 2560x1024 screen of two RandR monitors.
        xorgTwoMonitors,
        // Xorg's dummy driver on two 1024x768 X screens side by side, joined
        // by Xinerama into one 2048x768 screen; Xorg leaves RandR out then.
        xorgXinerama,
    };

    // extraArgs go to the server's command line (for weston, weston's; the
    // other compositors take none).
    explicit XServer(Kind kind, const std::vector<std::string>& extraArgs = {});
    // Whether the kind is Xwayland under a compositor.
    static bool isCompositor(Kind kind);
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    // Empty when the server runs; otherwise why it does not.
    const std::string& failure() const { return failure_; }
    const std::string& name() const { return name_; }
    // The authority file a client needs for the server (mutter's Xwayland
    // asks for one); empty where it asks for none.
    const std::string& authority() const { return authority_; }
    Display* display() const { return display_; }
    // The connection whose root window shows what the user sees, at the same
    // coordinates as on display(): display() itself, except for Xwayland,
    // which keeps no picture of its root window (capturing it fails); there
    // it is the Xvfb that shows the compositor's output.
    Display* screenDisplay() const;
    // Whether the server (for Xwayland, its compositor) still runs.
    bool running() const;
    // A folder that lasts as long as the server, for the programs run on it.
    const std::string& scratchPath() const { return scratch_.path(); }

private:
    // Each sets name_ or failure_, and authority_ where there is one.
    void startServer(Kind kind, const std::vector<std::string>& extraArgs);
    void startWeston(const std::vector<std::string>& extraArgs);
    void startCompositor(Kind kind);
    // The compositor's Xvfb and runtime folder (compositor.cpp); false, with
    // failure_ set, where either cannot be made.
    bool startHost(const std::string& compositor);
    bool makeRuntime(const std::string& runtime, const Account* account);
    // Waits for the compositor's X server to have a window manager.
    void waitForWindowManager(Kind kind);

    ScratchDir scratch_;
    std::unique_ptr<XServer> host_;  // the compositor's Xvfb; stopped after the compositor
    pid_t pid_ = -1;
    std::string name_;
    std::string authority_;
    std::string failure_;
    Display* display_ = nullptr;
};

// Runs a short command on the server to its end; empty when it succeeded,
// otherwise what it said.
std::string runOn(const XServer& server, const std::vector<std::string>& command);
