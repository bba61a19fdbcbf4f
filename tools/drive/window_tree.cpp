// Reading the window tree and window properties.
#include "window_tree.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>

namespace {

// Answers questions about windows by asking the X server afresh on each call, and writes the
// root's resource string. Nothing is cached, so a result can be out of date as soon as it returns,
// and callers that wait must ask again. queryTree is the base for walking down to find windows and
// up to find a top-level; property32 is the base for the window manager check. Strings and arrays
// that Xlib allocates are copied into standard containers and freed before returning.
bool viewable(Display* display, Window window)
{
    XWindowAttributes attributes;
    // The status is tested first because a failed call leaves attributes unset. IsViewable also
    // requires every ancestor to be mapped.
    return XGetWindowAttributes(display, window, &attributes) != 0 && attributes.map_state == IsViewable;
}

}  // namespace

std::string windowName(Display* display, Window window)
{
    char* name = nullptr;
    if (XFetchName(display, window, &name) == 0 || name == nullptr) {
        return "";
    }
    std::string result = name;
    XFree(name);
    return result;
}

std::pair<std::string, std::string> windowClass(Display* display, Window window)
{
    XClassHint hint{};
    if (XGetClassHint(display, window, &hint) == 0) {
        return {};
    }
    std::pair<std::string, std::string> result{hint.res_name, hint.res_class};
    XFree(hint.res_name);
    XFree(hint.res_class);
    return result;
}

WindowTree queryTree(Display* display, Window window)
{
    WindowTree tree;
    Window root = None;
    Window* children = nullptr;
    unsigned count = 0;
    // On failure the tree keeps its defaults, parent None and no children, which ends the walks in
    // allWindows and topLevelOf.
    if (XQueryTree(display, window, &root, &tree.parent, &children, &count) != 0) {
        tree.children.assign(children, children + count);
        XFree(children);
    }
    return tree;
}

std::vector<Window> allWindows(Display* display)
{
    std::vector<Window> windows = {DefaultRootWindow(display)};
    // The list is also the queue, giving breadth-first order: a root with children 5 and 6, where
    // 5 holds 7, yields root, 5, 6, 7. Insertion can reallocate the vector, hence the index
    // instead of an iterator.
    for (size_t i = 0; i < windows.size(); ++i) {
        const std::vector<Window> children = queryTree(display, windows[i]).children;
        windows.insert(windows.end(), children.begin(), children.end());
    }
    return windows;
}

Window findWindow(Display* display, const std::string& title)
{
    for (Window w : allWindows(display)) {
        if (windowName(display, w) == title && viewable(display, w)) {
            return w;
        }
    }
    return None;
}

bool anyWindowNamed(Display* display, const std::string& title)
{
    const std::vector<Window> windows = allWindows(display);
    return std::any_of(windows.begin(), windows.end(), [&](Window w) { return windowName(display, w) == title; });
}

std::vector<Window> viewableTopLevels(Display* display)
{
    std::vector<Window> result;
    for (Window w : queryTree(display, DefaultRootWindow(display)).children) {
        if (viewable(display, w)) {
            result.push_back(w);
        }
    }
    return result;
}

Rect geometryOnRoot(Display* display, Window window)
{
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, window, &attributes);
    int x = 0;
    int y = 0;
    Window child = None;
    // Attributes give a position relative to the parent, which may be a frame, so the window's own
    // origin is translated: (4, 24) inside a borderless frame at (100, 50) becomes (104, 74).
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
    return {x, y, attributes.width, attributes.height};
}

Window topLevelOf(Display* display, Window window)
{
    const Window root = DefaultRootWindow(display);
    // Climbs until the parent is the root. The root itself and a window that is gone both have
    // parent None, so they give None.
    for (Window w = window; w != None;) {
        const Window parent = queryTree(display, w).parent;
        if (parent == root) {
            return w;
        }
        w = parent;
    }
    return None;
}

// May also return the special values None or PointerRoot, which are not real windows.
Window focusedWindow(Display* display)
{
    Window focus = None;
    int revertTo = 0;
    XGetInputFocus(display, &focus, &revertTo);
    return focus;
}

std::vector<unsigned long> property32(Display* display, Window window, const char* property, Atom type)
{
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> items;
    // Reads at most 64 items; any beyond that are dropped.
    if (XGetWindowProperty(display, window, XInternAtom(display, property, False), 0, 64, False, type, &actualType,
                           &format, &count, &after, &data) == Success &&
        data != nullptr) {
        if (actualType == type && format == 32) {
            // Xlib hands 32-bit items over as longs.
            const auto* values = reinterpret_cast<const unsigned long*>(data);
            items.assign(values, values + count);
        }
        // Freed even on a type mismatch, where Xlib can still hand back a buffer.
        XFree(data);
    }
    return items;
}

Window supportingWmCheck(Display* display)
{
    const std::vector<unsigned long> check =
        property32(display, DefaultRootWindow(display), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
    if (check.empty()) {
        return None;
    }
    // A window manager that has gone leaves the property naming a window
    // that no longer names itself.
    const std::vector<unsigned long> self = property32(display, check[0], "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
    return !self.empty() && self[0] == check[0] ? static_cast<Window>(check[0]) : None;
}

// Replaces the whole resource string, so anything set earlier through setResources is lost.
void setXftDpi(Display* display, int dpi)
{
    setResources(display, "Xft.dpi:\t" + std::to_string(dpi) + "\n");
}

void setResources(Display* display, const std::string& resources)
{
    XChangeProperty(display, DefaultRootWindow(display), XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(resources.data()), static_cast<int>(resources.size()));
    // Waits until the server has processed the change, so a client connecting afterwards reads the
    // new resources.
    XSync(display, False);
}
