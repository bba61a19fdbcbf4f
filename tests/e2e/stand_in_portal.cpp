// A stand-in for the desktop portal's settings on a private session bus: org.freedesktop.appearance from a file.
//
// stand_in_portal SETTINGS MODE
//
// SETTINGS holds a line for each key it serves, "color-scheme 1": a number
// is served as an unsigned integer, anything else as a string, as a portal
// that serves the wrong type would; a key it does not hold is answered with
// the portal's NotFound error. MODE is how Read answers: "twice", a variant
// in a variant, as xdg-desktop-portal does; "once", a plain variant, as
// ReadOne does; "silent", never; "held", once SIGUSR1 comes. ReadOne always
// answers at once with a plain variant. SIGHUP reads the file again and
// sends SettingChanged for each key that changed. It prints "ready" once it
// owns the portal's name, and "read KEY" for each question.
#include <dbus/dbus.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

// The one namespace that is served; a key asked for in another gets the NotFound error.
const char* const appearance = "org.freedesktop.appearance";
const char* const settingsInterface = "org.freedesktop.portal.Settings";
// Used only as the sender's path of the signals; calls are told apart by interface and member,
// whatever path they name.
const char* const path = "/org/freedesktop/portal/desktop";

// Carries signals from the handler to main's loop: the handler writes to [1], and poll watches
// [0].
int signalPipe[2] = {-1, -1};

// Only passes the signal's number on. write may be called in a handler, while libdbus and stdio
// may not, so the real work waits for main's loop.
void onSignal(int number)
{
    const char code = static_cast<char>(number);
    // write may change errno, and main reads errno after an interrupted poll.
    const int saved = errno;
    if (write(signalPipe[1], &code, 1) < 0) {
        // Nothing to do in a handler; the signal is lost.
    }
    errno = saved;
}

// Words are taken in pairs, so a value cannot hold a space; a repeated key keeps its last value. A
// file that cannot be opened gives an empty map, and then each key is answered with NotFound.
std::map<std::string, std::string> readSettings(const std::string& file)
{
    std::map<std::string, std::string> settings;
    std::ifstream in(file);
    std::string key;
    std::string value;
    while (in >> key >> value) {
        settings[key] = value;
    }
    return settings;
}

// Digits only: "7" is a number, while "dark", "-1" and the empty string are not.
bool isNumber(const std::string& value)
{
    return !value.empty() && value.find_first_not_of("0123456789") == std::string::npos;
}

// The value in as many variants as asked.
void appendValue(DBusMessageIter* into, const std::string& value, int variants)
{
    // The recursion ends here with the bare value. libdbus wants the address of the value, which
    // for a string is the address of the pointer.
    if (variants == 0) {
        if (isNumber(value)) {
            const dbus_uint32_t number = static_cast<dbus_uint32_t>(std::strtoul(value.c_str(), nullptr, 10));
            dbus_message_iter_append_basic(into, DBUS_TYPE_UINT32, &number);
        } else {
            const char* text = value.c_str();
            dbus_message_iter_append_basic(into, DBUS_TYPE_STRING, &text);
        }
        return;
    }
    // A variant declares its content's type when it is opened, and this must agree with what the
    // recursive call appends. For "1" in two variants the outer declares a variant and the inner
    // an unsigned integer, which then holds 1.
    const char* signature = variants > 1      ? DBUS_TYPE_VARIANT_AS_STRING
                            : isNumber(value) ? DBUS_TYPE_UINT32_AS_STRING
                                              : DBUS_TYPE_STRING_AS_STRING;
    DBusMessageIter variant;
    dbus_message_iter_open_container(into, DBUS_TYPE_VARIANT, signature, &variant);
    appendValue(&variant, value, variants - 1);
    dbus_message_iter_close_container(into, &variant);
}

// Answers from settings_, the file as last read, which is also what reread compares with. It runs
// on main's loop alone: take for each message, reread for SIGHUP, release for SIGUSR1.
class Portal {
public:
    // Reads from file_, not from the parameter, which has been moved from by then; this relies on
    // file_ being declared before settings_.
    Portal(DBusConnection* connection, std::string file, std::string mode)
        : connection_(connection), file_(std::move(file)), mode_(std::move(mode)), settings_(readSettings(file_))
    {
    }

    void take(DBusMessage* message)
    {
        // Signals from the bus, such as the one that tells of the name acquired, want no reply.
        if (dbus_message_get_type(message) != DBUS_MESSAGE_TYPE_METHOD_CALL) {
            return;
        }
        const bool read = dbus_message_is_method_call(message, settingsInterface, "Read") != FALSE;
        const bool readOne = dbus_message_is_method_call(message, settingsInterface, "ReadOne") != FALSE;
        if (!read && !readOne) {
            // An error at once spares the caller a wait for its timeout.
            replyError(message, DBUS_ERROR_UNKNOWN_METHOD, "not served here");
            return;
        }
        const char* space = nullptr;
        const char* key = nullptr;
        // Both strings point into the message and live only as long as it does.
        if (dbus_message_get_args(message, nullptr, DBUS_TYPE_STRING, &space, DBUS_TYPE_STRING, &key,
                                  DBUS_TYPE_INVALID) == FALSE) {
            replyError(message, DBUS_ERROR_INVALID_ARGS, "namespace and key wanted");
            return;
        }
        // Printed before the mode is looked at, so that a question left silent or held is seen
        // too. The flush is needed because stdout into a pipe is buffered in blocks.
        std::printf("read %s\n", key);
        std::fflush(stdout);
        if (read && mode_ == "silent") {
            return;
        }
        if (read && mode_ == "held") {
            // main drops its own reference when take returns, so a held message needs another.
            held_.push_back(dbus_message_ref(message));
            return;
        }
        // Only "once" gives Read a single variant; any other mode that gets here gives two.
        answer(message, readOne ? 1 : mode_ == "once" ? 1 : 2);
    }

    // Answers in the order of arrival, with the settings as they are now. The mode stays, so later
    // Reads are held until the next signal.
    void release()
    {
        for (DBusMessage* message : held_) {
            answer(message, 2);
            dbus_message_unref(message);
        }
        // The references are gone; a second signal must not find these messages again.
        held_.clear();
    }

    void reread()
    {
        const std::map<std::string, std::string> now = readSettings(file_);
        for (const auto& [key, value] : now) {
            const auto before = settings_.find(key);
            // From "color-scheme 0, contrast 0" to "color-scheme 1, contrast 0" only color-scheme
            // is sent. A key that is new counts as changed.
            if (before != settings_.end() && before->second == value) {
                continue;
            }
            DBusMessage* signal = dbus_message_new_signal(path, settingsInterface, "SettingChanged");
            DBusMessageIter args;
            dbus_message_iter_init_append(signal, &args);
            const char* space = appearance;
            const char* name = key.c_str();
            dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &space);
            dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &name);
            // The signal carries its value in a single variant, whatever the mode is for Read.
            appendValue(&args, value, 1);
            dbus_connection_send(connection_, signal, nullptr);
            dbus_message_unref(signal);
        }
        // Replaced only after the loop, which compares with the old values.
        settings_ = now;
        dbus_connection_flush(connection_);
    }

private:
    void answer(DBusMessage* message, int variants)
    {
        // Read again because a held question is kept only as its message; take has already checked
        // that the two strings are there.
        const char* space = nullptr;
        const char* key = nullptr;
        dbus_message_get_args(message, nullptr, DBUS_TYPE_STRING, &space, DBUS_TYPE_STRING, &key, DBUS_TYPE_INVALID);
        const auto found = settings_.find(key);
        if (std::strcmp(space, appearance) != 0 || found == settings_.end()) {
            replyError(message, "org.freedesktop.portal.Error.NotFound", "no such setting");
            return;
        }
        DBusMessage* reply = dbus_message_new_method_return(message);
        DBusMessageIter args;
        dbus_message_iter_init_append(reply, &args);
        appendValue(&args, found->second, variants);
        dbus_connection_send(connection_, reply, nullptr);
        // Sending takes a reference of its own, so this one can go at once.
        dbus_message_unref(reply);
    }

    void replyError(DBusMessage* message, const char* name, const char* text)
    {
        DBusMessage* reply = dbus_message_new_error(message, name, text);
        dbus_connection_send(connection_, reply, nullptr);
        dbus_message_unref(reply);
    }

    DBusConnection* connection_;
    std::string file_;
    std::string mode_;
    std::map<std::string, std::string> settings_;
    // Holds one reference to each message until release gives it back.
    std::vector<DBusMessage*> held_;
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: stand_in_portal SETTINGS twice|once|silent|held\n");
        return 2;
    }
    // Made before the handlers are installed, since they write to it.
    if (pipe(signalPipe) != 0) {
        return 1;
    }
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigaction(SIGHUP, &action, nullptr);
    sigaction(SIGUSR1, &action, nullptr);

    DBusError error;
    dbus_error_init(&error);
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    // A connection opened this way is not registered with the bus, hence the explicit call below;
    // nor does libdbus exit the process when the bus goes, so the loop can return 0.
    DBusConnection* connection = address != nullptr ? dbus_connection_open_private(address, &error) : nullptr;
    // Each step needs the one before it. Without queueing, a name that is already owned fails here
    // rather than leaving the program waiting for it.
    if (connection == nullptr || dbus_bus_register(connection, &error) == FALSE ||
        dbus_bus_request_name(connection, "org.freedesktop.portal.Desktop", DBUS_NAME_FLAG_DO_NOT_QUEUE, &error) !=
            DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER) {
        std::fprintf(stderr, "stand_in_portal: %s\n", dbus_error_is_set(&error) ? error.message : "no session bus");
        return 1;
    }
    // The handlers are in place by now, so a signal sent on seeing this line is kept in the pipe
    // until the loop reads it.
    std::printf("ready\n");
    std::fflush(stdout);

    Portal portal(connection, argv[1], argv[2]);
    int fd = -1;
    dbus_connection_get_unix_fd(connection, &fd);
    for (;;) {
        // Set up anew each round, so revents is zero when a signal interrupts poll and nothing is
        // read by mistake.
        pollfd fds[2] = {{fd, POLLIN, 0}, {signalPipe[0], POLLIN, 0}};
        if (poll(fds, 2, -1) < 0 && errno != EINTR) {
            return 1;
        }
        if ((fds[1].revents & POLLIN) != 0) {
            char code = 0;
            // One byte a round is enough: while more are left, poll returns at once.
            if (read(signalPipe[0], &code, 1) == 1) {
                if (code == SIGHUP) {
                    portal.reread();
                } else {
                    portal.release();
                }
            }
        }
        // Does not block, as poll has done the waiting; it moves what is ready between the socket
        // and libdbus's queues.
        if (dbus_connection_read_write(connection, 0) == FALSE) {
            return 0;  // the bus has gone
        }
        // Emptied in full, because one read can bring several messages and those already queued
        // would not wake poll.
        while (DBusMessage* message = dbus_connection_pop_message(connection)) {
            portal.take(message);
            dbus_message_unref(message);
        }
        // Replies are only queued by sending, and poll waits for input alone, so they must be
        // written out before the next wait.
        dbus_connection_flush(connection);
    }
}
