// A hostile org.a11y.Bus for the tests: it owns the accessibility service's name on a session bus and answers wrongly
// or not at all.
//
// hostile_bus_service SESSION_ADDRESS MODE [ACCESSIBILITY_ADDRESS]
// prints "ready" once it owns the name and "answered METHOD" once it has
// sent a reply, and serves until it is ended. MODE
// says how it answers GetAll of org.a11y.Status and GetAddress:
//   integer-keys    GetAll with a{ib}
//   string-values   GetAll with a{ss}
//   string-variant  GetAll with a{sv} whose IsEnabled holds a string
//   silent-status   GetAll never
//   silent-address  GetAll enabled, GetAddress never
//   number-address  GetAll enabled, GetAddress with a number
//   enabled         GetAll enabled, GetAddress with ACCESSIBILITY_ADDRESS
#include <dbus/dbus.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

std::string mode;
std::string accessibilityAddress;

// Appends a dictionary of one entry, whose key and value are of the types
// named, the value in a variant where variantType is set.
void appendDictionary(DBusMessage* reply, const char* entryType, int keyType, const void* key, int valueType,
                      const void* value, const char* variantType)
{
    DBusMessageIter args;
    DBusMessageIter dict;
    DBusMessageIter entry;
    DBusMessageIter variant;
    dbus_message_iter_init_append(reply, &args);
    dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, entryType, &dict);
    dbus_message_iter_open_container(&dict, DBUS_TYPE_DICT_ENTRY, nullptr, &entry);
    dbus_message_iter_append_basic(&entry, keyType, key);
    if (variantType != nullptr) {
        dbus_message_iter_open_container(&entry, DBUS_TYPE_VARIANT, variantType, &variant);
        dbus_message_iter_append_basic(&variant, valueType, value);
        dbus_message_iter_close_container(&entry, &variant);
    } else {
        dbus_message_iter_append_basic(&entry, valueType, value);
    }
    dbus_message_iter_close_container(&dict, &entry);
    dbus_message_iter_close_container(&args, &dict);
}

// The reply to GetAll, or null where none is given.
DBusMessage* statusReply(DBusMessage* call)
{
    if (mode == "silent-status") {
        return nullptr;
    }
    DBusMessage* reply = dbus_message_new_method_return(call);
    const char* name = "IsEnabled";
    const char* text = "true";
    if (mode == "integer-keys") {
        const dbus_int32_t key = 1;
        const dbus_bool_t on = TRUE;
        appendDictionary(reply, "{ib}", DBUS_TYPE_INT32, &key, DBUS_TYPE_BOOLEAN, &on, nullptr);
    } else if (mode == "string-values") {
        appendDictionary(reply, "{ss}", DBUS_TYPE_STRING, static_cast<const void*>(&name), DBUS_TYPE_STRING,
                         static_cast<const void*>(&text), nullptr);
    } else if (mode == "string-variant") {
        appendDictionary(reply, "{sv}", DBUS_TYPE_STRING, static_cast<const void*>(&name), DBUS_TYPE_STRING,
                         static_cast<const void*>(&text), "s");
    } else {
        const dbus_bool_t on = TRUE;
        appendDictionary(reply, "{sv}", DBUS_TYPE_STRING, static_cast<const void*>(&name), DBUS_TYPE_BOOLEAN, &on, "b");
    }
    return reply;
}

// The reply to GetAddress, or null where none is given.
DBusMessage* addressReply(DBusMessage* call)
{
    if (mode == "silent-address") {
        return nullptr;
    }
    DBusMessage* reply = dbus_message_new_method_return(call);
    if (mode == "number-address") {
        const dbus_uint32_t number = 7;
        dbus_message_append_args(reply, DBUS_TYPE_UINT32, &number, DBUS_TYPE_INVALID);
    } else {
        const char* address = accessibilityAddress.c_str();
        dbus_message_append_args(reply, DBUS_TYPE_STRING, &address, DBUS_TYPE_INVALID);
    }
    return reply;
}

DBusHandlerResult serve(DBusConnection* connection, DBusMessage* message, void* /*data*/)
{
    DBusMessage* reply = nullptr;
    if (dbus_message_is_method_call(message, DBUS_INTERFACE_PROPERTIES, "GetAll")) {
        reply = statusReply(message);
    } else if (dbus_message_is_method_call(message, "org.a11y.Bus", "GetAddress")) {
        reply = addressReply(message);
    } else {
        return DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
    }
    if (reply != nullptr) {
        dbus_connection_send(connection, reply, nullptr);
        dbus_connection_flush(connection);
        dbus_message_unref(reply);
        std::printf("answered %s\n", dbus_message_get_member(message));
        std::fflush(stdout);
    }
    return DBUS_HANDLER_RESULT_HANDLED;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: hostile_bus_service SESSION_ADDRESS MODE [ACCESSIBILITY_ADDRESS]\n");
        return 2;
    }
    mode = argv[2];
    accessibilityAddress = argc > 3 ? argv[3] : "";
    DBusError error;
    dbus_error_init(&error);
    DBusConnection* connection = dbus_connection_open_private(argv[1], &error);
    if (connection == nullptr || dbus_bus_register(connection, &error) == FALSE ||
        dbus_bus_request_name(connection, "org.a11y.Bus", DBUS_NAME_FLAG_DO_NOT_QUEUE, &error) !=
            DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER) {
        std::fprintf(stderr, "hostile_bus_service: %s\n", dbus_error_is_set(&error) ? error.message : "name taken");
        return 1;
    }
    dbus_connection_add_filter(connection, serve, nullptr, nullptr);
    std::puts("ready");
    std::fflush(stdout);
    while (dbus_connection_read_write_dispatch(connection, -1) != FALSE) {
    }
    return 0;
}
