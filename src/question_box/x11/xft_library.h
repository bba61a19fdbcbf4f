// libXft's and fontconfig's calls for the question box, looked up at run time by the box's preparation.
//
// Xft brings fontconfig and FreeType with their own libraries. Loaded on the
// thread that prepares the box, they load while glutInit runs, instead of
// before main() as linked libraries would.
#pragma once

#include <X11/Xft/Xft.h>

// Each call is kept under its C name, so the code that uses it reads as
// Xft's and fontconfig's own documentation does. fontconfig's are found
// through libXft, which depends on it.
#define VANTRELLE_XFT_CALLS(CALL) \
    CALL(XftFontOpenName)         \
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
    CALL(FcPatternAddCharSet)     \
    CALL(FcPatternGetDouble)      \
    CALL(FcCharSetCreate)         \
    CALL(FcCharSetAddChar)        \
    CALL(FcCharSetDestroy)

// The name is a declarator here, where parentheses cannot go.
#define VANTRELLE_DECLARE_XFT_CALL(name) decltype(&::name) name = nullptr;  // NOLINT(bugprone-macro-parentheses)

struct XftCalls {
    VANTRELLE_XFT_CALLS(VANTRELLE_DECLARE_XFT_CALL)
};

#undef VANTRELLE_DECLARE_XFT_CALL

// The library by the name its package gives it.
constexpr const char* xftLibrary = "libXft.so.2";

// Loads libXft on the first call, for the rest of the process; false when it
// or one of its calls is missing.
bool loadXft();
// The calls, once loadXft() has returned true.
const XftCalls& xft();
