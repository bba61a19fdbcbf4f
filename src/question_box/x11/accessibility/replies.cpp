// Reading the buses' replies about accessibility, their signatures checked first.
#include "question_box/x11/accessibility/replies.h"

#include <cstring>

namespace questionbox {

namespace {

// libdbus has checked on receipt that the message's contents match its
// signature, so a reply whose signature is the expected one can be walked
// as that type.
Reading checkSignature(const DbusCalls& dbus, DBusMessage* reply, const char* expected)
{
    if (dbus.dbus_message_get_type(reply) != DBUS_MESSAGE_TYPE_METHOD_RETURN) {
        return Reading::no;
    }
    const char* signature = dbus.dbus_message_get_signature(reply);
    return signature != nullptr && std::strcmp(signature, expected) == 0 ? Reading::yes : Reading::malformed;
}

bool switchedOn(const char* name)
{
    return std::strcmp(name, "IsEnabled") == 0 || std::strcmp(name, "ScreenReaderEnabled") == 0;
}

}  // namespace

Reading readString(const DbusCalls& dbus, DBusMessage* reply, std::string& text)
{
    const Reading checked = checkSignature(dbus, reply, "s");
    if (checked != Reading::yes) {
        return checked;
    }
    DBusMessageIter args;
    const char* value = nullptr;
    dbus.dbus_message_iter_init(reply, &args);
    dbus.dbus_message_iter_get_basic(&args, static_cast<void*>(&value));
    if (value == nullptr || value[0] == '\0') {
        return Reading::no;
    }
    text = value;
    return Reading::yes;
}

Reading readStatus(const DbusCalls& dbus, DBusMessage* reply)
{
    const Reading checked = checkSignature(dbus, reply, statusSignature);
    if (checked != Reading::yes) {
        return checked;
    }
    DBusMessageIter args;
    DBusMessageIter entries;
    dbus.dbus_message_iter_init(reply, &args);
    bool enabled = false;
    // Each entry is a string and a variant, as the signature says; only the
    // variant's own type is yet to be checked.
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
        if (name == nullptr || !switchedOn(name) ||
            dbus.dbus_message_iter_get_arg_type(&variant) != DBUS_TYPE_BOOLEAN) {
            continue;
        }
        dbus.dbus_message_iter_get_basic(&variant, &value);
        enabled = enabled || value != FALSE;
    }
    return enabled ? Reading::yes : Reading::no;
}

}  // namespace questionbox
