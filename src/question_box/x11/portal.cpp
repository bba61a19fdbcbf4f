// The desktop portal's appearance for the question box: asked on the session bus within a bound, then followed.
//
// The box asks org.freedesktop.portal.Settings for color-scheme and contrast
// with Read, which every version of the interface has (ReadOne came with
// version 2), on the thread that prepares it, and waits no longer than its
// bound. Where the answer comes later, or the portal tells of a change with
// SettingChanged, a thread of the portal's own wakes the box's event loop
// with an event sent to a window of its own, and the box is drawn anew.
#include "question_box/x11/accessibility_libraries.h"
#include "question_box/x11/box.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

namespace {

// As long as a desktop's own toolkits wait for the portal; a loaded desktop
// answers well within it.
constexpr std::chrono::milliseconds answerBound{300};

constexpr const char* portalService = "org.freedesktop.portal.Desktop";
constexpr const char* portalPath = "/org/freedesktop/portal/desktop";
constexpr const char* settingsInterface = "org.freedesktop.portal.Settings";
constexpr const char* appearanceNamespace = "org.freedesktop.appearance";

enum Key { colorSchemeKey, contrastKey, keyCount };
constexpr const char* keyNames[keyCount] = {"color-scheme", "contrast"};
constexpr dbus_uint32_t largestValue[keyCount] = {2, 1};

bool nonEmpty(const char* value)
{
    return value != nullptr && value[0] != '\0';
}

// A value of the interface's type, unsigned, in its range: Read wraps it in
// a variant inside a variant, SettingChanged and ReadOne in one. Anything
// else another client sends is left unread.
bool readValue(const DbusCalls& dbus, DBusMessageIter iter, Key key, int& value)
{
    for (int depth = 0; depth < 2 && dbus.dbus_message_iter_get_arg_type(&iter) == DBUS_TYPE_VARIANT; ++depth) {
        DBusMessageIter inner;
        dbus.dbus_message_iter_recurse(&iter, &inner);
        iter = inner;
    }
    if (dbus.dbus_message_iter_get_arg_type(&iter) != DBUS_TYPE_UINT32) {
        return false;
    }
    dbus_uint32_t number = 0;
    dbus.dbus_message_iter_get_basic(&iter, &number);
    if (number > largestValue[key]) {
        return false;
    }
    value = static_cast<int>(number);
    return true;
}

// A string argument at the iterator, moved past; null where it is another
// type.
const char* readString(const DbusCalls& dbus, DBusMessageIter& iter)
{
    if (dbus.dbus_message_iter_get_arg_type(&iter) != DBUS_TYPE_STRING) {
        return nullptr;
    }
    const char* text = nullptr;
    dbus.dbus_message_iter_get_basic(&iter, static_cast<void*>(&text));
    dbus.dbus_message_iter_next(&iter);
    return text;
}

}  // namespace

class BoxPortal {
public:
    BoxPortal(const DbusCalls& dbus, DBusConnection* connection) : dbus_(dbus), connection_(connection) {}
    ~BoxPortal();
    BoxPortal(const BoxPortal&) = delete;
    BoxPortal& operator=(const BoxPortal&) = delete;

    // Sends the bus its greeting, the watch on the portal's changes and the
    // questions, all at once, without waiting; false where they cannot be made.
    bool ask();
    void await();
    // Nothing more will come: no portal on the bus, or no bus.
    bool gone() const { return absent_ || disconnected_ || (answered() && portal_.empty()); }
    PortalAppearance appearance() const
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        return appearance_;
    }
    bool watch(Display* display, int screen);
    Window wakeWindow() const { return wakeWindow_; }

private:
    bool answered() const { return answered_[colorSchemeKey] && answered_[contrastKey]; }
    bool send(DBusMessage* message, dbus_uint32_t* serial);
    // Takes every message that has come; true where the appearance changed.
    bool takeMessages();
    bool take(DBusMessage* message);
    bool takeReply(DBusMessage* message, Key key);
    bool takeChange(DBusMessage* message);
    void setValue(Key key, int value);
    void watchChanges();
    void wake();

    const DbusCalls& dbus_;
    DBusConnection* connection_;
    std::chrono::steady_clock::time_point asked_;
    dbus_uint32_t reads_[keyCount]{};
    bool answered_[keyCount]{};
    std::string portal_;  // the portal's unique name, once it has answered: its changes come from there
    bool absent_ = false;
    bool disconnected_ = false;

    mutable std::mutex mutex_;  // the appearance is read by the box's thread, written by the watcher
    PortalAppearance appearance_;

    Display* display_ = nullptr;
    Window wakeWindow_ = None;
    int wake_[2] = {-1, -1};  // a pipe: written to end the watcher
    std::thread watcher_;
};

BoxPortal::~BoxPortal()
{
    if (watcher_.joinable()) {
        const char end = 0;
        while (write(wake_[1], &end, 1) < 0 && errno == EINTR) {
        }
        watcher_.join();
    }
    for (const int fd : wake_) {
        if (fd >= 0) {
            close(fd);
        }
    }
    if (wakeWindow_ != None) {
        XDestroyWindow(display_, wakeWindow_);
    }
    dbus_.dbus_connection_close(connection_);
    dbus_.dbus_connection_unref(connection_);
}

bool BoxPortal::send(DBusMessage* message, dbus_uint32_t* serial)
{
    if (message == nullptr) {
        return false;
    }
    const bool sent = dbus_.dbus_connection_send(connection_, message, serial) != FALSE;
    dbus_.dbus_message_unref(message);
    return sent;
}

bool BoxPortal::ask()
{
    asked_ = std::chrono::steady_clock::now();
    // A bus takes no other message before Hello; its answer, the
    // connection's name, is of no use here.
    if (!send(dbus_.dbus_message_new_method_call("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                 "org.freedesktop.DBus", "Hello"),
              nullptr)) {
        return false;
    }
    DBusMessage* match = dbus_.dbus_message_new_method_call("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                            "org.freedesktop.DBus", "AddMatch");
    const char* rule =
        "type='signal',sender='org.freedesktop.portal.Desktop',path='/org/freedesktop/portal/desktop',"
        "interface='org.freedesktop.portal.Settings',member='SettingChanged',arg0='org.freedesktop.appearance'";
    if (match != nullptr) {
        dbus_.dbus_message_append_args(match, DBUS_TYPE_STRING, &rule, DBUS_TYPE_INVALID);
        dbus_.dbus_message_set_no_reply(match, TRUE);
    }
    if (!send(match, nullptr)) {
        return false;
    }
    for (int key = 0; key < keyCount; ++key) {
        DBusMessage* read = dbus_.dbus_message_new_method_call(portalService, portalPath, settingsInterface, "Read");
        const char* space = appearanceNamespace;
        const char* name = keyNames[key];
        if (read != nullptr) {
            dbus_.dbus_message_append_args(read, DBUS_TYPE_STRING, &space, DBUS_TYPE_STRING, &name, DBUS_TYPE_INVALID);
            // A portal that does not run is not started for the box.
            dbus_.dbus_message_set_auto_start(read, FALSE);
        }
        if (!send(read, &reads_[key])) {
            return false;
        }
    }
    return true;
}

void BoxPortal::await()
{
    while (!answered() && !gone()) {
        const auto left = asked_ + answerBound - std::chrono::steady_clock::now();
        // Rounded up, so that the last wait reaches the bound.
        const long long ms = (std::chrono::duration_cast<std::chrono::microseconds>(left).count() + 999) / 1000;
        if (ms <= 0) {
            return;
        }
        if (dbus_.dbus_connection_read_write(connection_, static_cast<int>(ms)) == FALSE) {
            disconnected_ = true;
            return;
        }
        takeMessages();
    }
}

bool BoxPortal::takeMessages()
{
    bool changed = false;
    while (DBusMessage* message = dbus_.dbus_connection_pop_message(connection_)) {
        changed = take(message) || changed;
        dbus_.dbus_message_unref(message);
    }
    return changed;
}

bool BoxPortal::take(DBusMessage* message)
{
    const int type = dbus_.dbus_message_get_type(message);
    if (type == DBUS_MESSAGE_TYPE_METHOD_RETURN || type == DBUS_MESSAGE_TYPE_ERROR) {
        const dbus_uint32_t serial = dbus_.dbus_message_get_reply_serial(message);
        for (int key = 0; key < keyCount; ++key) {
            if (serial == reads_[key] && !answered_[key]) {
                answered_[key] = true;
                return takeReply(message, static_cast<Key>(key));
            }
        }
        return false;
    }
    if (dbus_.dbus_message_is_signal(message, "org.freedesktop.DBus.Local", "Disconnected") != FALSE) {
        disconnected_ = true;
        return false;
    }
    return type == DBUS_MESSAGE_TYPE_SIGNAL && takeChange(message);
}

// The bus itself answers where no portal has the name; the portal answers
// with an error where it has no such setting, which then says nothing.
bool BoxPortal::takeReply(DBusMessage* message, Key key)
{
    const char* sender = dbus_.dbus_message_get_sender(message);
    if (dbus_.dbus_message_get_type(message) == DBUS_MESSAGE_TYPE_ERROR) {
        const char* error = dbus_.dbus_message_get_error_name(message);
        if (error != nullptr && (std::strcmp(error, DBUS_ERROR_SERVICE_UNKNOWN) == 0 ||
                                 std::strcmp(error, DBUS_ERROR_NAME_HAS_NO_OWNER) == 0)) {
            absent_ = true;
            return false;
        }
    }
    if (nonEmpty(sender) && std::strcmp(sender, DBUS_SERVICE_DBUS) != 0) {
        portal_ = sender;
    }
    DBusMessageIter args;
    int value = 0;
    if (dbus_.dbus_message_get_type(message) != DBUS_MESSAGE_TYPE_METHOD_RETURN ||
        dbus_.dbus_message_iter_init(message, &args) == FALSE || !readValue(dbus_, args, key, value)) {
        return false;
    }
    setValue(key, value);
    return true;
}

// SettingChanged (namespace, key, value), taken only from the portal that
// answered: any other client on the bus may send the box a signal.
bool BoxPortal::takeChange(DBusMessage* message)
{
    const char* sender = dbus_.dbus_message_get_sender(message);
    if (dbus_.dbus_message_is_signal(message, settingsInterface, "SettingChanged") == FALSE || portal_.empty() ||
        sender == nullptr || portal_ != sender) {
        return false;
    }
    DBusMessageIter args;
    if (dbus_.dbus_message_iter_init(message, &args) == FALSE) {
        return false;
    }
    const char* space = readString(dbus_, args);
    const char* name = readString(dbus_, args);
    if (space == nullptr || name == nullptr || std::strcmp(space, appearanceNamespace) != 0) {
        return false;
    }
    for (int key = 0; key < keyCount; ++key) {
        int value = 0;
        if (std::strcmp(name, keyNames[key]) == 0 && readValue(dbus_, args, static_cast<Key>(key), value)) {
            setValue(static_cast<Key>(key), value);
            return true;
        }
    }
    return false;
}

void BoxPortal::setValue(Key key, int value)
{
    const std::lock_guard<std::mutex> lock(mutex_);
    (key == colorSchemeKey ? appearance_.colorScheme : appearance_.contrast) = value;
}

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

bool followPortal(Box& box, const XEvent& event)
{
    if (box.portal == nullptr || event.type != ClientMessage || event.xclient.window != box.portal->wakeWindow()) {
        return false;
    }
    if (followScheme(box)) {
        drawBox(box);
    }
    return true;
}

void closePortal(Box& box)
{
    delete box.portal;
    box.portal = nullptr;
}
