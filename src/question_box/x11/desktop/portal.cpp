// The desktop portal's appearance for the question box: asked on the session bus within a bound, then followed.
//
// The box asks org.freedesktop.portal.Settings for color-scheme and contrast
// with Read, which every version of the interface has (ReadOne came with
// version 2), on the thread that prepares it, and waits no longer than its
// bound. Where the answer comes later, or the portal tells of a change with
// SettingChanged, a thread of the portal's own wakes the box's event loop
// with an event sent to a window of its own, and the box is drawn anew.
#include "question_box/x11/desktop/portal.h"
#include "question_box/x11/box.h"
#include "question_box/x11/desktop/desktop.h"
#include "question_box/x11/libraries/libraries.h"
#include "question_box/x11/window/window.h"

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

namespace questionbox {

namespace {

// As long as a desktop's own toolkits wait for the portal; a loaded desktop
// answers well within it.
constexpr std::chrono::milliseconds answerBound{300};

constexpr const char* portalService = "org.freedesktop.portal.Desktop";
constexpr const char* portalPath = "/org/freedesktop/portal/desktop";
constexpr const char* settingsInterface = "org.freedesktop.portal.Settings";
constexpr const char* appearanceNamespace = "org.freedesktop.appearance";

constexpr int keyCount = BoxPortal::keyCount;
constexpr const char* keyNames[keyCount] = {"color-scheme", "contrast"};
constexpr dbus_uint32_t largestValue[keyCount] = {2, 1};

// A value of the interface's type, unsigned, in its range: Read wraps it in
// a variant inside a variant, SettingChanged and ReadOne in one. Anything
// else another client sends is left unread.
bool readValue(const DbusCalls& dbus, DBusMessageIter iter, int key, int& value)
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
                return takeReply(message, key);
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
bool BoxPortal::takeReply(DBusMessage* message, int key)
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
        if (std::strcmp(name, keyNames[key]) == 0 && readValue(dbus_, args, key, value)) {
            setValue(key, value);
            return true;
        }
    }
    return false;
}

void BoxPortal::setValue(int key, int value)
{
    const std::lock_guard<std::mutex> lock(mutex_);
    (key == colorSchemeKey ? appearance_.colorScheme : appearance_.contrast) = value;
}

}  // namespace questionbox
