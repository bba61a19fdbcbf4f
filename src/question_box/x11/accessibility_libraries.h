// The GLib, ATK, bridge and D-Bus calls of the box's accessibility, looked up at run time.
//
// A session without a screen reader loads none of these libraries.
#pragma once

#include <atk-bridge.h>
#include <atk/atk.h>
#include <dbus/dbus.h>

// Each call is kept under its C name, so the code that uses it reads as the
// libraries' own documentation does.
#define VANTRELLE_BRIDGE_CALLS(CALL)     \
    CALL(g_main_context_default)         \
    CALL(g_main_context_acquire)         \
    CALL(g_main_context_release)         \
    CALL(g_main_context_prepare)         \
    CALL(g_main_context_query)           \
    CALL(g_main_context_check)           \
    CALL(g_main_context_dispatch)        \
    CALL(g_poll)                         \
    CALL(g_type_register_static)         \
    CALL(g_type_add_interface_static)    \
    CALL(g_type_from_name)               \
    CALL(g_type_class_ref)               \
    CALL(g_object_new_with_properties)   \
    CALL(g_object_ref)                   \
    CALL(g_object_unref)                 \
    CALL(g_signal_parse_name)            \
    CALL(g_signal_add_emission_hook)     \
    CALL(g_signal_remove_emission_hook)  \
    CALL(g_signal_emit_by_name)          \
    CALL(atk_object_get_type)            \
    CALL(atk_util_get_type)              \
    CALL(atk_component_get_type)         \
    CALL(atk_action_get_type)            \
    CALL(atk_window_get_type)            \
    CALL(atk_object_set_name)            \
    CALL(atk_object_set_role)            \
    CALL(atk_object_set_parent)          \
    CALL(atk_object_notify_state_change) \
    CALL(atk_state_set_new)              \
    CALL(atk_state_set_add_state)        \
    CALL(atk_bridge_adaptor_init)        \
    CALL(atk_bridge_adaptor_cleanup)

#define VANTRELLE_DBUS_CALLS(CALL)             \
    CALL(dbus_error_init)                      \
    CALL(dbus_error_free)                      \
    CALL(dbus_connection_open_private)         \
    CALL(dbus_connection_close)                \
    CALL(dbus_connection_unref)                \
    CALL(dbus_connection_send_with_reply)      \
    CALL(dbus_connection_read_write_dispatch)  \
    CALL(dbus_pending_call_get_completed)      \
    CALL(dbus_pending_call_steal_reply)        \
    CALL(dbus_pending_call_cancel)             \
    CALL(dbus_pending_call_unref)              \
    CALL(dbus_message_new_method_call)         \
    CALL(dbus_message_append_args)             \
    CALL(dbus_message_set_auto_start)          \
    CALL(dbus_message_unref)                   \
    CALL(dbus_message_get_type)                \
    CALL(dbus_message_get_signature)           \
    CALL(dbus_message_iter_init)               \
    CALL(dbus_message_iter_recurse)            \
    CALL(dbus_message_iter_next)               \
    CALL(dbus_message_iter_get_arg_type)       \
    CALL(dbus_message_iter_get_basic)          \
    CALL(dbus_message_set_no_reply)            \
    CALL(dbus_connection_send)                 \
    CALL(dbus_connection_read_write)           \
    CALL(dbus_connection_pop_message)          \
    CALL(dbus_connection_get_unix_fd)          \
    CALL(dbus_connection_has_messages_to_send) \
    CALL(dbus_message_get_reply_serial)        \
    CALL(dbus_message_get_sender)              \
    CALL(dbus_message_get_error_name)          \
    CALL(dbus_message_is_signal)

// The name is a declarator here, where parentheses cannot go.
#define VANTRELLE_DECLARE_CALL(name) decltype(&::name) name = nullptr;  // NOLINT(bugprone-macro-parentheses)

// What the bridge and the box's accessible objects call: GLib's main
// context, GObject's types and signals, ATK and the bridge itself.
struct BridgeCalls {
    VANTRELLE_BRIDGE_CALLS(VANTRELLE_DECLARE_CALL)
};

// What asking the buses whether accessibility is on, and whether its bus
// answers, takes, and asking the desktop portal for its appearance.
struct DbusCalls {
    VANTRELLE_DBUS_CALLS(VANTRELLE_DECLARE_CALL)
};

#undef VANTRELLE_DECLARE_CALL

// Each loads its libraries on the first call and stays loaded for the rest
// of the process: GObject types cannot be unregistered. Null when a library
// or one of its calls is missing. Either may be called on any thread.
const BridgeCalls* bridgeCalls();
const DbusCalls* dbusCalls();
