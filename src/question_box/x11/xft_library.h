// libXft's and fontconfig's calls for the question box, loaded at run time with the box's other libraries.
//
// Xft brings fontconfig and FreeType with their own libraries, and its
// header theirs: only the files that draw text include it.
#pragma once

#include "question_box/x11/box_libraries.h"

#include <X11/Xft/Xft.h>

// fontconfig's calls are found through libXft, which depends on it.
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

struct XftCalls {
    VANTRELLE_XFT_CALLS(VANTRELLE_DECLARE_CALL)
};

// The calls, once loadBoxLibraries() has returned nullptr.
const XftCalls& xft();
