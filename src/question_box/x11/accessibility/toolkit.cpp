// The program as ATK's toolkit: the global event listeners the bridge hooks, its root, and its name and version.
#include "question_box/x11/accessibility/shared.h"

#include <string>
#include <vector>

namespace questionbox {

namespace {

// The global event listeners that the bridge hooks its events with: each is
// an emission hook on the signal that the event type names, as
// "Toolkit:Type:signal[:detail]" or, for a window's, "window:signal".
struct Listener {
    guint signal;
    gulong hook;
};

std::vector<Listener> listeners;

bool parseEventType(const std::string& eventType, guint& signal, GQuark& detail)
{
    std::vector<std::string> fields;
    for (size_t start = 0;;) {
        const size_t colon = eventType.find(':', start);
        fields.push_back(eventType.substr(start, colon - start));
        if (colon == std::string::npos) {
            break;
        }
        start = colon + 1;
    }
    GType type = 0;
    std::string name;
    if (fields.size() == 2 && fields[0] == "window") {
        type = calls->atk_window_get_type();
        name = fields[1];
    } else if (fields.size() == 3 || fields.size() == 4) {
        type = calls->g_type_from_name(fields[1].c_str());
        name = fields.size() == 4 ? fields[2] + "::" + fields[3] : fields[2];
    }
    return type != 0 && calls->g_signal_parse_name(name.c_str(), type, &signal, &detail, FALSE) != FALSE;
}

guint addGlobalEventListener(GSignalEmissionHook listener, const gchar* eventType)
{
    guint signal = 0;
    GQuark detail = 0;
    if (!parseEventType(eventType, signal, detail)) {
        return 0;
    }
    const gulong hook = calls->g_signal_add_emission_hook(signal, detail, listener, nullptr, nullptr);
    listeners.push_back({signal, hook});
    if (boxOnBus != nullptr) {
        boxOnBus->bridgeListens();
    }
    return static_cast<guint>(listeners.size());  // 0 means failure to ATK
}

void removeGlobalEventListener(guint id)
{
    if (id == 0 || id > listeners.size() || listeners[id - 1].hook == 0) {
        return;
    }
    Listener& listener = listeners[id - 1];
    calls->g_signal_remove_emission_hook(listener.signal, listener.hook);
    listener.hook = 0;
}

AtkObject* getRoot()
{
    return boxOnBus != nullptr ? boxOnBus->objectOf(Part::application) : nullptr;
}

const gchar* getToolkitName()
{
    return applicationName;
}

const gchar* getToolkitVersion()
{
    return VANTRELLE_VERSION;
}

}  // namespace

void becomeAtkToolkit()
{
    static const bool done = [] {
        auto* util = static_cast<AtkUtilClass*>(calls->g_type_class_ref(calls->atk_util_get_type()));
        util->add_global_event_listener = addGlobalEventListener;
        util->remove_global_event_listener = removeGlobalEventListener;
        util->get_root = getRoot;
        util->get_toolkit_name = getToolkitName;
        util->get_toolkit_version = getToolkitVersion;
        return true;
    }();
    static_cast<void>(done);
}

}  // namespace questionbox
