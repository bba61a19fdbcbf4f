// Loading the accessibility libraries at run time.
#include "question_box/x11/accessibility_libraries.h"

#include <dlfcn.h>

namespace {

// A symbol is looked up in the library that dlopen() gave and in the
// libraries it depends on, so the bridge's handle finds GLib's and ATK's
// calls too.
template <typename Call>
bool lookUp(void* library, const char* name, Call& call)
{
    call = reinterpret_cast<Call>(dlsym(library, name));
    return call != nullptr;
}

#define VANTRELLE_LOOK_UP_CALL(name) found = lookUp(library, #name, calls.name) && found;

bool lookUpAll(void* library, BridgeCalls& calls)
{
    bool found = true;
    VANTRELLE_BRIDGE_CALLS(VANTRELLE_LOOK_UP_CALL)
    return found;
}

bool lookUpAll(void* library, DbusCalls& calls)
{
    bool found = true;
    VANTRELLE_DBUS_CALLS(VANTRELLE_LOOK_UP_CALL)
    return found;
}

#undef VANTRELLE_LOOK_UP_CALL

// The calls of one library, looked up once.
template <typename Calls>
const Calls* loaded(const char* soname)
{
    static Calls calls;
    static const bool found = [&] {
        void* library = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
        return library != nullptr && lookUpAll(library, calls);
    }();
    return found ? &calls : nullptr;
}

}  // namespace

const BridgeCalls* bridgeCalls()
{
    return loaded<BridgeCalls>("libatk-bridge-2.0.so.0");
}

const DbusCalls* dbusCalls()
{
    return loaded<DbusCalls>("libdbus-1.so.3");
}
