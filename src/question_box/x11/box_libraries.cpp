// Loading the question box's libraries at run time, and their calls.
#include "question_box/x11/box_libraries.h"

#include "question_box/x11/xft_library.h"

#include <dlfcn.h>

#include <type_traits>

namespace {

struct Libraries {
    XrenderCalls xrender;
    XftCalls xft;
    XkbcommonCalls xkbcommon;
    FribidiCalls fribidi;
    XrandrCalls xrandr;
    XineramaCalls xinerama;
    bool haveXrandr = false;
    bool haveXinerama = false;
};

Libraries libraries;

// Each list of calls handed to look one by one, with its name. The table's
// type is a parameter's here, where parentheses cannot go.
#define VANTRELLE_HAND_CALL(name) look(#name, calls.name);
// NOLINTBEGIN(bugprone-macro-parentheses)
#define VANTRELLE_EACH_CALL(Calls, LIST)   \
    template <typename Look>               \
    void eachCall(Calls& calls, Look look) \
    {                                      \
        LIST(VANTRELLE_HAND_CALL)          \
    }
// NOLINTEND(bugprone-macro-parentheses)

VANTRELLE_EACH_CALL(XrenderCalls, VANTRELLE_XRENDER_CALLS)
VANTRELLE_EACH_CALL(XftCalls, VANTRELLE_XFT_CALLS)
VANTRELLE_EACH_CALL(XkbcommonCalls, VANTRELLE_XKBCOMMON_CALLS)
VANTRELLE_EACH_CALL(FribidiCalls, VANTRELLE_FRIBIDI_CALLS)
VANTRELLE_EACH_CALL(XrandrCalls, VANTRELLE_XRANDR_CALLS)
VANTRELLE_EACH_CALL(XineramaCalls, VANTRELLE_XINERAMA_CALLS)

#undef VANTRELLE_EACH_CALL
#undef VANTRELLE_HAND_CALL

// The library by the name its package gives it, with every call of its list;
// false where it or one of its calls is missing.
template <typename Calls>
bool load(const char* file, Calls& calls)
{
    void* library = dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        return false;
    }
    bool found = true;
    eachCall(calls, [library, &found](const char* name, auto& call) {
        call = reinterpret_cast<std::remove_reference_t<decltype(call)>>(dlsym(library, name));
        found = call != nullptr && found;
    });
    return found;
}

// libXrender comes first: libXft needs it too, and the box names the library
// that is missing rather than the one that could not load without it.
const char* loadAll()
{
    const char* missing = nullptr;
    const auto need = [&missing](const char* file, auto& calls) {
        if (missing == nullptr && !load(file, calls)) {
            missing = file;
        }
    };
    need("libXrender.so.1", libraries.xrender);
    need("libXft.so.2", libraries.xft);
    need("libxkbcommon.so.0", libraries.xkbcommon);
    need("libfribidi.so.0", libraries.fribidi);
    libraries.haveXrandr = load("libXrandr.so.2", libraries.xrandr);
    libraries.haveXinerama = load("libXinerama.so.1", libraries.xinerama);
    return missing;
}

}  // namespace

const char* loadBoxLibraries()
{
    static const char* const missing = loadAll();
    return missing;
}

const XrenderCalls& xrender()
{
    return libraries.xrender;
}

const XftCalls& xft()
{
    return libraries.xft;
}

const XkbcommonCalls& xkbcommon()
{
    return libraries.xkbcommon;
}

const FribidiCalls& fribidi()
{
    return libraries.fribidi;
}

const XrandrCalls* xrandr()
{
    return libraries.haveXrandr ? &libraries.xrandr : nullptr;
}

const XineramaCalls* xinerama()
{
    return libraries.haveXinerama ? &libraries.xinerama : nullptr;
}
