// The desktop portal followed while the question box is up: a thread of its own that wakes the box's event loop.
#include "question_box/x11/box.h"
#include "question_box/x11/desktop/desktop.h"
#include "question_box/x11/desktop/portal.h"
#include "question_box/x11/libraries/libraries.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace questionbox {

// The window is the box's own, unmapped, for events that only the box's
// connection gets: an event sent to it with no mask goes to its maker.
bool BoxPortal::watch(Display* display, int screen)
{
    if (gone() || pipe2(wake_, O_CLOEXEC) != 0) {
        return false;
    }
    display_ = display;
    wakeWindow_ = XCreateWindow(display, RootWindow(display, screen), -1, -1, 1, 1, 0, CopyFromParent, InputOnly,
                                CopyFromParent, 0, nullptr);
    try {
        watcher_ = std::thread([this] { watchChanges(); });
    } catch (const std::system_error&) {
        return false;  // the box keeps the scheme it has
    }
    return true;
}

// Waits on the bus, and on the pipe that ends the wait, for as long as the
// box is up and the portal may say more. Xlib takes requests from any
// thread: prepareQuestion() has set it up for threads.
void BoxPortal::watchChanges()
{
    int fd = -1;
    if (dbus_.dbus_connection_get_unix_fd(connection_, &fd) == FALSE) {
        return;
    }
    bool changed = takeMessages();
    while (!gone()) {
        if (changed) {
            wake();
        }
        const short out = dbus_.dbus_connection_has_messages_to_send(connection_) != FALSE ? POLLOUT : 0;
        pollfd fds[2] = {{fd, static_cast<short>(POLLIN | out), 0}, {wake_[0], POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        if (fds[1].revents != 0) {
            return;
        }
        if (dbus_.dbus_connection_read_write(connection_, 0) == FALSE) {
            return;
        }
        changed = takeMessages();
    }
}

void BoxPortal::wake()
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = wakeWindow_;
    event.xclient.format = 32;
    XSendEvent(display_, wakeWindow_, False, 0, &event);
    XFlush(display_);
}

void askPortal(Box& box)
{
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    // No bus is started to find out.
    if (!nonEmpty(address) || std::strstr(address, "autolaunch:") != nullptr) {
        return;
    }
    const DbusCalls* dbus = dbusCalls();
    if (dbus == nullptr) {
        return;
    }
    DBusError error;
    dbus->dbus_error_init(&error);
    DBusConnection* connection = dbus->dbus_connection_open_private(address, &error);
    dbus->dbus_error_free(&error);
    if (connection == nullptr) {
        return;
    }
    box.portal = new BoxPortal(*dbus, connection);
    if (!box.portal->ask()) {
        closePortal(box);
    }
}

void awaitPortal(Box& box)
{
    if (box.portal == nullptr) {
        return;
    }
    box.portal->await();
    // What a portal said stays, even where it is gone since.
    if (box.portal->gone() && box.portal->appearance() == PortalAppearance{}) {
        closePortal(box);
    }
}

PortalAppearance portalAppearance(const Box& box)
{
    return box.portal != nullptr ? box.portal->appearance() : PortalAppearance{};
}

// Where no thread can watch, the box keeps what the portal has said.
void watchPortal(Box& box)
{
    if (box.portal != nullptr) {
        box.portal->watch(box.display, box.screen);
    }
}

Change followPortal(Box& box, const XEvent& event)
{
    if (box.portal == nullptr || event.type != ClientMessage || event.xclient.window != box.portal->wakeWindow()) {
        return Change::none;
    }
    return followScheme(box) ? Change::redraw : Change::none;
}

void closePortal(Box& box)
{
    delete box.portal;
    box.portal = nullptr;
}

}  // namespace questionbox
