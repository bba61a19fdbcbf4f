// The one loader of the question box's libraries: each opened once, by its row of the table, with every call of it.
#include "question_box/x11/libraries/libraries.h"

#include <dlfcn.h>

#include <type_traits>

namespace questionbox {

namespace {

enum class When { needed, optional, asked };

// Each library by the type of its calls: its file, when the box opens it,
// and its calls handed one by one, with their names, to look. The names are
// a parameter's and a type's here, where parentheses cannot go.
template <typename Calls>
struct Library;

// NOLINTBEGIN(bugprone-macro-parentheses)
#define VANTRELLE_HAND_CALL(name) look(#name, calls.name);
#define VANTRELLE_LIBRARY_ROW(Calls, fileName, package, opened, CALLS) \
    template <>                                                        \
    struct Library<Calls> {                                            \
        static constexpr const char* file = fileName;                  \
        static constexpr When when = When::opened;                     \
        template <typename Look>                                       \
        static void eachCall(Calls& calls, Look look)                  \
        {                                                              \
            CALLS(VANTRELLE_HAND_CALL)                                 \
        }                                                              \
    };
VANTRELLE_LIBRARIES(VANTRELLE_LIBRARY_ROW)
#undef VANTRELLE_LIBRARY_ROW
#undef VANTRELLE_HAND_CALL
// NOLINTEND(bugprone-macro-parentheses)

// A library's calls, and whether all of them were found.
template <typename Calls>
struct Loaded {
    Calls calls;
    bool found = false;
};

template <typename Calls>
Loaded<Calls>& loaded()
{
    static Loaded<Calls> library;
    return library;
}

// The library by the name its package gives it, with every call of its
// row. A symbol is looked up in the library that dlopen() gave and in the
// libraries it depends on, so the bridge's handle finds GLib's and ATK's
// calls too, and libXft's fontconfig's. False where the library or one of
// its calls is missing.
template <typename Calls>
bool load(Calls& calls)
{
    void* library = dlopen(Library<Calls>::file, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        return false;
    }
    bool found = true;
    Library<Calls>::eachCall(calls, [library, &found](const char* name, auto& call) {
        call = reinterpret_cast<std::remove_reference_t<decltype(call)>>(dlsym(library, name));
        found = call != nullptr && found;
    });
    return found;
}

// A library opened as the box is prepared. Once a needed one is missing,
// the box is not shown, and the needed ones after it are not opened.
template <typename Calls>
void openAtStart(const char*& missing)
{
    constexpr When when = Library<Calls>::when;
    if (when == When::asked || (when == When::needed && missing != nullptr)) {
        return;
    }
    Loaded<Calls>& library = loaded<Calls>();
    library.found = load(library.calls);
    if (when == When::needed && !library.found) {
        missing = Library<Calls>::file;
    }
}

const char* loadAll()
{
    const char* missing = nullptr;
#define VANTRELLE_OPEN_AT_START(Calls, file, package, when, CALLS) openAtStart<Calls>(missing);
    VANTRELLE_LIBRARIES(VANTRELLE_OPEN_AT_START)
#undef VANTRELLE_OPEN_AT_START
    return missing;
}

// A library opened when the box first asks for it, on whichever thread
// asks first.
template <typename Calls>
const Calls* openWhenAsked()
{
    static const bool found = [] {
        Loaded<Calls>& library = loaded<Calls>();
        library.found = load(library.calls);
        return library.found;
    }();
    return found ? &loaded<Calls>().calls : nullptr;
}

template <typename Calls>
const Calls* ifFound()
{
    return loaded<Calls>().found ? &loaded<Calls>().calls : nullptr;
}

}  // namespace

const char* loadBoxLibraries()
{
    static const char* const missing = loadAll();
    return missing;
}

const XrenderCalls& xrender()
{
    return loaded<XrenderCalls>().calls;
}

const XftCalls& xft()
{
    return loaded<XftCalls>().calls;
}

const XkbcommonCalls& xkbcommon()
{
    return loaded<XkbcommonCalls>().calls;
}

const FribidiCalls& fribidi()
{
    return loaded<FribidiCalls>().calls;
}

const XrandrCalls* xrandr()
{
    return ifFound<XrandrCalls>();
}

const XineramaCalls* xinerama()
{
    return ifFound<XineramaCalls>();
}

const BridgeCalls* bridgeCalls()
{
    return openWhenAsked<BridgeCalls>();
}

const DbusCalls* dbusCalls()
{
    return openWhenAsked<DbusCalls>();
}

}  // namespace questionbox
