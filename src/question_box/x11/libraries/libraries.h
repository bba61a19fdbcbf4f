// Every library the question box opens at run time, in one table, with its calls, and the one loader that opens them.
//
// The box links none of them: its headers are used, its libraries looked up
// when the box needs them. Those it always needs are loaded on the thread
// that prepares the box, while glutInit runs, instead of before main() as
// linked libraries would; those of its accessibility only when a screen
// reader wants the box, or it asks the desktop portal. The table's rows are
// read by CMake too (libraries.cmake): for the package's dependencies and the
// tests' broken stand-ins.
#pragma once

#include <X11/Xft/Xft.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xinerama.h>
#include <X11/extensions/Xrandr.h>
#include <X11/extensions/Xrender.h>
#include <atk-bridge.h>
#include <atk/atk.h>
#include <dbus/dbus.h>
#include <fribidi.h>
#include <xkbcommon/xkbcommon.h>

// Each library's calls, each kept under its C name, so the code that uses it
// reads as its library's own documentation does. fontconfig's calls are
// found through libXft, which depends on it, and GLib's and ATK's through
// the bridge.
#define VANTRELLE_XRENDER_CALLS(CALL) \
    CALL(XRenderQueryExtension)       \
    CALL(XRenderQueryVersion)         \
    CALL(XRenderFindVisualFormat)     \
    CALL(XRenderFindStandardFormat)   \
    CALL(XRenderCreatePicture)        \
    CALL(XRenderCreateSolidFill)      \
    CALL(XRenderCompositeTriFan)      \
    CALL(XRenderFreePicture)

#define VANTRELLE_XFT_CALLS(CALL) \
    CALL(XftFontOpenPattern)      \
    CALL(XftFontMatch)            \
    CALL(XftFontClose)            \
    CALL(XftCharExists)           \
    CALL(XftTextExtentsUtf8)      \
    CALL(XftDrawCreate)           \
    CALL(XftDrawDestroy)          \
    CALL(XftDrawStringUtf8)       \
    CALL(XftColorAllocValue)      \
    CALL(XftColorFree)            \
    CALL(FcPatternCreate)         \
    CALL(FcPatternDestroy)        \
    CALL(FcPatternAddString)      \
    CALL(FcPatternAddDouble)      \
    CALL(FcPatternAddInteger)     \
    CALL(FcPatternAddBool)        \
    CALL(FcPatternDel)            \
    CALL(FcWeightFromOpenType)    \
    CALL(FcPatternAddCharSet)     \
    CALL(FcPatternGetDouble)      \
    CALL(FcCharSetCreate)         \
    CALL(FcCharSetAddChar)        \
    CALL(FcCharSetDestroy)

#define VANTRELLE_XKBCOMMON_CALLS(CALL) CALL(xkb_keysym_to_utf32)

#define VANTRELLE_FRIBIDI_CALLS(CALL) \
    CALL(fribidi_log2vis)             \
    CALL(fribidi_unicode_to_charset)

#define VANTRELLE_XRANDR_CALLS(CALL) \
    CALL(XRRQueryExtension)          \
    CALL(XRRQueryVersion)            \
    CALL(XRRGetMonitors)             \
    CALL(XRRFreeMonitors)            \
    CALL(XRRSelectInput)             \
    CALL(XRRUpdateConfiguration)

#define VANTRELLE_XINERAMA_CALLS(CALL) \
    CALL(XineramaQueryExtension)       \
    CALL(XineramaIsActive)             \
    CALL(XineramaQueryScreens)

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

// The table: for each library, the type of its calls' table in the code, its
// file, the Debian package that holds it, when the box opens it, and its
// calls. "start" libraries are opened as the box is prepared: those it
// cannot do without are "needed", the others "optional" (the box then does
// as on a server without the extension); "asked" ones are opened the first
// time the box asks for them. libXrender comes first: libXft needs it too,
// and the box names the library that is missing rather than the one that
// could not load without it.
// clang-format off
#define VANTRELLE_LIBRARIES(LIBRARY) \
    LIBRARY(XrenderCalls, "libXrender.so.1", "libxrender1", needed, VANTRELLE_XRENDER_CALLS) \
    LIBRARY(XftCalls, "libXft.so.2", "libxft2", needed, VANTRELLE_XFT_CALLS) \
    LIBRARY(XkbcommonCalls, "libxkbcommon.so.0", "libxkbcommon0", needed, VANTRELLE_XKBCOMMON_CALLS) \
    LIBRARY(FribidiCalls, "libfribidi.so.0", "libfribidi0", needed, VANTRELLE_FRIBIDI_CALLS) \
    LIBRARY(XrandrCalls, "libXrandr.so.2", "libxrandr2", optional, VANTRELLE_XRANDR_CALLS) \
    LIBRARY(XineramaCalls, "libXinerama.so.1", "libxinerama1", optional, VANTRELLE_XINERAMA_CALLS) \
    LIBRARY(BridgeCalls, "libatk-bridge-2.0.so.0", "libatk-bridge2.0-0", asked, VANTRELLE_BRIDGE_CALLS) \
    LIBRARY(DbusCalls, "libdbus-1.so.3", "libdbus-1-3", asked, VANTRELLE_DBUS_CALLS)
// clang-format on

namespace questionbox {

// Each library's calls as a struct of pointers, XftCalls, DbusCalls and the
// others. The name is a declarator here, where parentheses cannot go.
#define VANTRELLE_DECLARE_CALL(name) decltype(&::name) name = nullptr;  // NOLINT(bugprone-macro-parentheses)
#define VANTRELLE_DECLARE_CALLS(Calls, file, package, when, CALLS) \
    struct Calls {                                                 \
        CALLS(VANTRELLE_DECLARE_CALL)                              \
    };
VANTRELLE_LIBRARIES(VANTRELLE_DECLARE_CALLS)
#undef VANTRELLE_DECLARE_CALLS
#undef VANTRELLE_DECLARE_CALL

// Loads the libraries that the box opens as it is prepared, on the first
// call, for the rest of the process. Returns the file name of the first
// needed one that is missing or lacks one of its calls, or nullptr once all
// are there.
const char* loadBoxLibraries();

// The needed libraries' calls, once loadBoxLibraries() has returned nullptr.
const XrenderCalls& xrender();
const XftCalls& xft();
const XkbcommonCalls& xkbcommon();
const FribidiCalls& fribidi();
// The optional ones: nullptr where the library is missing.
const XrandrCalls* xrandr();
const XineramaCalls* xinerama();
// The libraries opened when asked: each loads on the first call and stays
// loaded for the rest of the process (GObject types cannot be
// unregistered). nullptr where the library or one of its calls is missing.
// Either may be called on any thread.
const BridgeCalls* bridgeCalls();
const DbusCalls* dbusCalls();

}  // namespace questionbox
