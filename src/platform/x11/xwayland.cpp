// Whether the X server is Xwayland: its XWAYLAND extension where it has one, otherwise the names of its RandR outputs.
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>
#include <dlfcn.h>

#include <cstring>

#include "platform/platform.h"

namespace {

// Xwayland names its outputs XWAYLAND0, XWAYLAND1 and so on. The name comes
// from the server, so its length is checked, not trusted.
bool isXwaylandOutput(const char* name, int length)
{
    constexpr char prefix[] = "XWAYLAND";
    constexpr int prefixLength = sizeof prefix - 1;
    if (name == nullptr || length <= prefixLength || std::strncmp(name, prefix, prefixLength) != 0) {
        return false;
    }
    for (int i = prefixLength; i < length; ++i) {
        if (name[i] < '0' || name[i] > '9') {
            return false;
        }
    }
    return true;
}

// The RandR calls the outputs are read with. libXrandr is loaded here, on
// the one path that needs it, rather than linked: the program would
// otherwise map it at every start. It stays loaded, since Xlib keeps hooks
// into it on each connection it has seen.
struct RandrCalls {
    decltype(&XRRQueryExtension) queryExtension = nullptr;
    decltype(&XRRQueryVersion) queryVersion = nullptr;
    decltype(&XRRGetScreenResourcesCurrent) getScreenResourcesCurrent = nullptr;
    decltype(&XRRFreeScreenResources) freeScreenResources = nullptr;
    decltype(&XRRGetOutputInfo) getOutputInfo = nullptr;
    decltype(&XRRFreeOutputInfo) freeOutputInfo = nullptr;
};

template <typename Call>
bool look(void* library, const char* name, Call& call)
{
    call = reinterpret_cast<Call>(dlsym(library, name));
    return call != nullptr;
}

bool loadRandr(RandrCalls& calls)
{
    void* library = dlopen("libXrandr.so.2", RTLD_NOW | RTLD_LOCAL);
    return library != nullptr && look(library, "XRRQueryExtension", calls.queryExtension) &&
           look(library, "XRRQueryVersion", calls.queryVersion) &&
           look(library, "XRRGetScreenResourcesCurrent", calls.getScreenResourcesCurrent) &&
           look(library, "XRRFreeScreenResources", calls.freeScreenResources) &&
           look(library, "XRRGetOutputInfo", calls.getOutputInfo) &&
           look(library, "XRRFreeOutputInfo", calls.freeOutputInfo);
}

// Every Xwayland has RandR 1.3 or later, which lists the outputs without
// probing them; a server with less is not Xwayland, and is asked nothing
// that it would answer with an error.
bool hasXwaylandOutputs(Display* display)
{
    RandrCalls randr;
    int eventBase = 0;
    int errorBase = 0;
    int major = 0;
    int minor = 0;
    if (!loadRandr(randr) || randr.queryExtension(display, &eventBase, &errorBase) == 0 ||
        randr.queryVersion(display, &major, &minor) == 0 || major < 1 || (major == 1 && minor < 3)) {
        return false;
    }
    XRRScreenResources* resources = randr.getScreenResourcesCurrent(display, DefaultRootWindow(display));
    if (resources == nullptr) {
        return false;
    }
    bool found = false;
    for (int i = 0; i < resources->noutput && !found; ++i) {
        XRROutputInfo* output = randr.getOutputInfo(display, resources, resources->outputs[i]);
        if (output != nullptr) {
            found = isXwaylandOutput(output->name, output->nameLen);
            randr.freeOutputInfo(output);
        }
    }
    randr.freeScreenResources(resources);
    return found;
}

}  // namespace

bool onXwayland()
{
    // The program's display: preparePlatform() has handed -display on to
    // DISPLAY, and GLUT has connected to it already.
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return false;
    }
    int opcode = 0;
    int eventBase = 0;
    int errorBase = 0;
    const bool xwayland =
        XQueryExtension(display, "XWAYLAND", &opcode, &eventBase, &errorBase) != 0 || hasXwaylandOutputs(display);
    XCloseDisplay(display);
    return xwayland;
}
