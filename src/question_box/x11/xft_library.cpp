// Loading libXft at run time, and its calls for the question box.
#include "question_box/x11/xft_library.h"

#include <dlfcn.h>

namespace {

// One table of function pointers, filled from libXft on the first loadXft() call and read through
// xft(). The static initialiser runs once, so later calls repeat its result, failure included.
XftCalls calls;

template <typename Call>
bool lookUp(void* library, const char* name, Call& call)
{
    call = reinterpret_cast<Call>(dlsym(library, name));
    return call != nullptr;
}

}  // namespace

#define VANTRELLE_LOOK_UP_XFT_CALL(name) found = lookUp(library, #name, calls.name) && found;

bool loadXft()
{
    static const bool loaded = [] {
        void* library = dlopen(xftLibrary, RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) {
            return false;
        }
        bool found = true;
        // Each lookup stands before "&& found", so a missing name does not stop the rest from
        // being looked up.
        VANTRELLE_XFT_CALLS(VANTRELLE_LOOK_UP_XFT_CALL)
        return found;
    }();
    return loaded;
}

#undef VANTRELLE_LOOK_UP_XFT_CALL

const XftCalls& xft()
{
    return calls;
}
