// openbox and xfwm4 started until they manage windows, and windows closed as they close them.
#include "window_managers.h"

#include <sys/stat.h>

#include <chrono>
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

}  // namespace

std::unique_ptr<Program> startOpenbox(const XServer& server, std::string& failure)
{
    auto openbox =
        std::make_unique<Program>(std::vector<std::string>{"openbox", "--sm-disable"}, environmentFor(server));
    Display* d = server.display();
    const Window probe = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 10, 10, 0, 0, 0);
    XMapWindow(d, probe);
    XSync(d, False);
    // A managed window is reparented into a frame; until then, map it again.
    const bool managed = waitFor(d, 20s, [&] {
        if (queryTree(d, probe).parent != DefaultRootWindow(d)) {
            return true;
        }
        XUnmapWindow(d, probe);
        XMapWindow(d, probe);
        XSync(d, False);
        return false;
    });
    XDestroyWindow(d, probe);
    XSync(d, False);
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
    failure = announced ? "" : "xfwm4 did not announce itself: " + xfwm4->err();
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
