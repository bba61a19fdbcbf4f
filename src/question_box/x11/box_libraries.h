// The libraries that only the question box needs, looked up at run time by the box's preparation, and their calls.
//
// Loaded on the thread that prepares the box, they load while glutInit runs,
// instead of before main() as linked libraries would. Xft's calls, with
// fontconfig's, are in xft_library.h, for the files that draw text.
#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/Xinerama.h>
#include <X11/extensions/Xrandr.h>
#include <X11/extensions/Xrender.h>
#include <fribidi.h>
#include <xkbcommon/xkbcommon.h>

// Each call is kept under its C name, so the code that uses it reads as its
// library's own documentation does.
#define VANTRELLE_XRENDER_CALLS(CALL) \
    CALL(XRenderQueryExtension)       \
    CALL(XRenderQueryVersion)         \
    CALL(XRenderFindVisualFormat)     \
    CALL(XRenderFindStandardFormat)   \
    CALL(XRenderCreatePicture)        \
    CALL(XRenderCreateSolidFill)      \
    CALL(XRenderCompositeTriFan)      \
    CALL(XRenderFreePicture)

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

#define VANTRELLE_XKBCOMMON_CALLS(CALL) CALL(xkb_keysym_to_utf32)

#define VANTRELLE_FRIBIDI_CALLS(CALL) \
    CALL(fribidi_log2vis)             \
    CALL(fribidi_unicode_to_charset)

// The name is a declarator here, where parentheses cannot go.
#define VANTRELLE_DECLARE_CALL(name) decltype(&::name) name = nullptr;  // NOLINT(bugprone-macro-parentheses)

struct XrenderCalls {
    VANTRELLE_XRENDER_CALLS(VANTRELLE_DECLARE_CALL)
};

struct XrandrCalls {
    VANTRELLE_XRANDR_CALLS(VANTRELLE_DECLARE_CALL)
};

struct XineramaCalls {
    VANTRELLE_XINERAMA_CALLS(VANTRELLE_DECLARE_CALL)
};

struct XkbcommonCalls {
    VANTRELLE_XKBCOMMON_CALLS(VANTRELLE_DECLARE_CALL)
};

struct FribidiCalls {
    VANTRELLE_FRIBIDI_CALLS(VANTRELLE_DECLARE_CALL)
};

// Loads the box's libraries on the first call, for the rest of the process.
// Returns the file name of the first one that the box cannot do without and
// that is missing or lacks one of its calls, or nullptr once all are there.
const char* loadBoxLibraries();

// The calls, once loadBoxLibraries() has returned nullptr.
const XrenderCalls& xrender();
const XkbcommonCalls& xkbcommon();
const FribidiCalls& fribidi();
// nullptr where the library is missing: the box then does as it does on a
// server without the extension.
const XrandrCalls* xrandr();
const XineramaCalls* xinerama();
