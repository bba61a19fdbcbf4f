// openbox and xfwm4 started until they manage windows, and windows closed as they close them.
#include "window_managers.h"

#include <sys/stat.h>

#include <chrono>
#include <functional>
#include <vector>

#include "wait.h"
#include "window_tree.h"

using namespace std::chrono_literals;

namespace {

XEvent clientMessage(Display* display, Window window, const char* type, long first, long second)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, type, False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = first;
    event.xclient.data.l[1] = second;
    return event;
}

// Maps a small window of ours, again while the window manager has not framed
// it (reparented it out of the root: one still starting up lets it through),
// until done(window) holds too; destroys it after.
bool probe(Display* d, const std::function<bool(Window)>& done)
{
    const Window window = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 10, 10, 0, 0, 0);
    XMapWindow(d, window);
    XSync(d, False);
    const bool held = waitFor(d, 20s, [&] {
        if (queryTree(d, window).parent != DefaultRootWindow(d)) {
            return done(window);
        }
        XUnmapWindow(d, window);
        XMapWindow(d, window);
        XSync(d, False);
        return false;
    });
    XDestroyWindow(d, window);
    XSync(d, False);
    return held;
}

}  // namespace

std::unique_ptr<Program> startOpenbox(const XServer& server, std::string& failure)
{
    auto openbox =
        std::make_unique<Program>(std::vector<std::string>{"openbox", "--sm-disable"}, environmentFor(server));
    const bool managed = probe(server.display(), [](Window) { return true; });
    failure = managed ? "" : "openbox did not manage a window: " + openbox->err();
    return openbox;
}

std::unique_ptr<Program> startXfwm4(const XServer& server, std::string& failure, bool replace)
{
    Display* d = server.display();
    const Window before = supportingWmCheck(d);
    std::vector<std::string> command = {"dbus-run-session", "--", "xfwm4", "--compositor=off", "--sm-client-disable"};
    if (replace) {
        command.emplace_back("--replace");
    }
    const std::string home = server.scratchPath() + "/xfwm4-home";
    mkdir(home.c_str(), 0700);
    std::vector<std::string> environment;
    for (const std::string& entry : environmentFor(server)) {
        if (entry.rfind("HOME=", 0) != 0 && entry.rfind("XDG_", 0) != 0) {
            environment.push_back(entry);
        }
    }
    environment.insert(environment.end(),
                       {"HOME=" + home, "XDG_CONFIG_HOME=" + home + "/config", "XDG_CACHE_HOME=" + home + "/cache",
                        "XDG_DATA_HOME=" + home + "/data", "NO_AT_BRIDGE=1"});  // no accessibility bus beside it
    auto xfwm4 = std::make_unique<Program>(command, environment);
    const bool announced = waitFor(d, 30s, [&] {
        const Window check = supportingWmCheck(d);
        return check != None && check != before;
    });
    if (!announced) {
        failure = "xfwm4 did not announce itself: " + xfwm4->err();
        return xfwm4;
    }
    // Its start-up goes on after that, and ends by taking the keyboard at the
    // server's time of that moment. It hands the keyboard on at the time of
    // the last event it has read, which the server refuses while that is
    // earlier, so a window mapped just then stays without it. The state it
    // sets on a first window it frames brings it a later time; a second one
    // then gets the keyboard.
    const Atom wmState = XInternAtom(d, "WM_STATE", False);
    const bool focuses = probe(d, [&](Window w) { return !property32(d, w, "WM_STATE", wmState).empty(); }) &&
                         probe(d, [&](Window w) { return focusedWindow(d) == w; });
    failure = focuses ? "" : "xfwm4 did not give a new window the keyboard: " + xfwm4->err();
    return xfwm4;
}

void sendDeleteWindow(Display* display, Window window)
{
    XEvent event = clientMessage(display, window, "WM_PROTOCOLS",
                                 static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False)), CurrentTime);
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

void askWindowManagerToClose(Display* display, Window window)
{
    // Source 2: a pager or taskbar, that is the user's own action.
    XEvent event = clientMessage(display, window, "_NET_CLOSE_WINDOW", CurrentTime, 2);
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(display);
}
