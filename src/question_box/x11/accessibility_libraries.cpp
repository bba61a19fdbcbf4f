// Loading the accessibility libraries at run time, and asking the session bus whether anyone wants them.
#include "question_box/x11/accessibility_libraries.h"

#include <dlfcn.h>

#include <cstdlib>
#include <cstring>

namespace {

// A symbol is looked up in the library that dlopen() gave and in the
// libraries it depends on, so the bridge's handle finds GLib's and ATK's
// calls too.
template <typename Call>
bool lookUp(void* library, const char* name, Call& call)
{
    call = reinterpret_cast<Call>(dlsym(library, name));
    return call != nullptr;
}

#define VANTRELLE_LOOK_UP_CALL(name) found = lookUp(library, #name, calls.name) && found;

bool lookUpAll(void* library, BridgeCalls& calls)
{
    bool found = true;
    VANTRELLE_BRIDGE_CALLS(VANTRELLE_LOOK_UP_CALL)
    return found;
}

bool lookUpAll(void* library, DbusCalls& calls)
{
    bool found = true;
    VANTRELLE_DBUS_CALLS(VANTRELLE_LOOK_UP_CALL)
    return found;
}

#undef VANTRELLE_LOOK_UP_CALL

// The calls of one library, looked up once.
template <typename Calls>
const Calls* loaded(const char* soname)
{
    static Calls calls;
    static const bool found = [&] {
        void* library = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
        return library != nullptr && lookUpAll(library, calls);
    }();
    return found ? &calls : nullptr;
}

// A session bus that does not answer within this delays the box's first
// drawing by as much; a loaded desktop still answers well within it.
constexpr int statusTimeoutMs = 2000;

// The boolean properties IsEnabled and ScreenReaderEnabled in the a{sv}
// reply of GetAll: true when either is set.
bool eitherEnabled(const DbusCalls& dbus, DBusMessage* reply)
{
    DBusMessageIter args;
    DBusMessageIter entries;
    if (dbus.dbus_message_iter_init(reply, &args) == FALSE ||
        dbus.dbus_message_iter_get_arg_type(&args) != DBUS_TYPE_ARRAY) {
        return false;
    }
    bool enabled = false;
    for (dbus.dbus_message_iter_recurse(&args, &entries);
         dbus.dbus_message_iter_get_arg_type(&entries) == DBUS_TYPE_DICT_ENTRY; dbus.dbus_message_iter_next(&entries)) {
        DBusMessageIter entry;
        DBusMessageIter variant;
        const char* name = nullptr;
        dbus_bool_t value = FALSE;
        dbus.dbus_message_iter_recurse(&entries, &entry);
        dbus.dbus_message_iter_get_basic(&entry, static_cast<void*>(&name));
        dbus.dbus_message_iter_next(&entry);
        dbus.dbus_message_iter_recurse(&entry, &variant);
        if (dbus.dbus_message_iter_get_arg_type(&variant) != DBUS_TYPE_BOOLEAN) {
            continue;
        }
        dbus.dbus_message_iter_get_basic(&variant, &value);
        if (std::strcmp(name, "IsEnabled") == 0 || std::strcmp(name, "ScreenReaderEnabled") == 0) {
            enabled = enabled || value != FALSE;
        }
    }
    return enabled;
}

// Asks the accessibility service on the session bus, without starting it
// where it does not run.
bool sessionBusSaysEnabled(const char* address)
{
    const DbusCalls* dbus = dbusCalls();
    if (dbus == nullptr) {
        return false;
    }
    DBusError error;
    dbus->dbus_error_init(&error);
    DBusConnection* connection = dbus->dbus_connection_open_private(address, &error);
    bool enabled = false;
    if (connection != nullptr && dbus->dbus_bus_register(connection, &error) != FALSE) {
        DBusMessage* call = dbus->dbus_message_new_method_call("org.a11y.Bus", "/org/a11y/bus",
                                                               "org.freedesktop.DBus.Properties", "GetAll");
        const char* interface = "org.a11y.Status";
        dbus->dbus_message_append_args(call, DBUS_TYPE_STRING, &interface, DBUS_TYPE_INVALID);
        dbus->dbus_message_set_auto_start(call, FALSE);
        DBusMessage* reply = dbus->dbus_connection_send_with_reply_and_block(connection, call, statusTimeoutMs, &error);
        if (reply != nullptr) {
            enabled = eitherEnabled(*dbus, reply);
            dbus->dbus_message_unref(reply);
        }
        dbus->dbus_message_unref(call);
    }
    if (connection != nullptr) {
        dbus->dbus_connection_close(connection);
        dbus->dbus_connection_unref(connection);
    }
    dbus->dbus_error_free(&error);
    return enabled;
}

bool nonEmpty(const char* value)
{
    return value != nullptr && value[0] != '\0';
}

}  // namespace

const BridgeCalls* bridgeCalls()
{
    return loaded<BridgeCalls>("libatk-bridge-2.0.so.0");
}

const DbusCalls* dbusCalls()
{
    return loaded<DbusCalls>("libdbus-1.so.3");
}

bool accessibilityWanted()
{
    const char* off = std::getenv("NO_AT_BRIDGE");
    if (off != nullptr && std::strcmp(off, "1") == 0) {
        return false;
    }
    if (nonEmpty(std::getenv("AT_SPI_BUS_ADDRESS"))) {
        return true;
    }
    const char* session = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    return nonEmpty(session) && sessionBusSaysEnabled(session);
}
