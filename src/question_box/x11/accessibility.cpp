// The question box's accessible objects, served by ATK's AT-SPI bridge from the box's own event loop.
#include "question_box/x11/accessibility.h"

#include "question_box/x11/accessibility_libraries.h"
#include "question_box/x11/box.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// The objects, the application first; each part's index in its parent is
// fixed, so it is kept in the table below rather than searched for.
enum Part { application, alert, message, yesPart, noPart, partCount };

struct PartInfo {
    AtkRole role;
    Part parent;
    int indexInParent;
};

constexpr PartInfo parts[partCount] = {
    {ATK_ROLE_APPLICATION, application, -1}, {ATK_ROLE_ALERT, application, 0}, {ATK_ROLE_LABEL, alert, 0},
    {ATK_ROLE_PUSH_BUTTON, alert, 1},        {ATK_ROLE_PUSH_BUTTON, alert, 2},
};

constexpr int buttonOf(int part)
{
    return part == yesPart ? yesButton : noButton;
}

// Whatever is not yesButton becomes noPart, even -1, so callers must rule out "no button" first,
// as announceFocus() does.
constexpr Part partOf(int button)
{
    return button == yesButton ? yesPart : noPart;
}

// The instance of each of the box's GObject types: an AtkObject that knows
// which part of which box it stands for.
struct PartObject {
    AtkObject atk;
    BoxAccessibility* owner;
    Part part;
};

// The name screen readers give the program, as its window class does.
const char* const applicationName = "vantrelle";

const BridgeCalls* calls = nullptr;
// The box on the bus: ATK asks for its root and hooks events with no object
// to ask through. One box is up at a time.
BoxAccessibility* current = nullptr;

}  // namespace

class BoxAccessibility {
public:
    BoxAccessibility(Box& box, const char* caption, const char* text);
    ~BoxAccessibility();
    BoxAccessibility(const BoxAccessibility&) = delete;
    BoxAccessibility& operator=(const BoxAccessibility&) = delete;

    AtkObject* objectOf(int part) const { return objects_[part]; }
    AtkObject* childOf(Part part, int index) const;
    AtkStateSet* states(Part part) const;
    // In the coordinates ATK asks for.
    void extents(Part part, AtkCoordType coordinates, int& x, int& y, int& width, int& height) const;

    void click(int button) { clicked_ = button; }
    int waitForInput();
    void announceFocus();
    // The bridge hooks its events once it has registered and knows who
    // listens; events sent before then are dropped, so the box's arrival is
    // told only from then on.
    void bridgeListens() { bridgeListens_ = true; }

private:
    void serveOnce();
    void announceArrival();
    BoxRect area(Part part) const;  // in the window

    Box& box_;
    AtkObject* objects_[partCount]{};
    GMainContext* context_ = nullptr;
    std::vector<GPollFD> fds_;
    int clicked_ = -1;
    int announcedFocus_ = -1;
    bool bridgeListens_ = false;
    bool arrived_ = false;
};

namespace {

PartObject& partObject(gpointer object)
{
    return *static_cast<PartObject*>(object);
}

gint getNChildren(AtkObject* object)
{
    const Part part = partObject(object).part;
    int count = 0;
    for (int candidate = alert; candidate < partCount; ++candidate) {
        count += parts[candidate].parent == part ? 1 : 0;
    }
    return count;
}

AtkObject* refChild(AtkObject* object, gint index)
{
    const PartObject& self = partObject(object);
    AtkObject* child = self.owner->childOf(self.part, index);
    // GLib wraps g_object_ref in a macro of the same name; the parentheses
    // keep it off the looked-up call.
    return child != nullptr ? static_cast<AtkObject*>((calls->g_object_ref)(child)) : nullptr;
}

gint getIndexInParent(AtkObject* object)
{
    return parts[partObject(object).part].indexInParent;
}

AtkStateSet* refStateSet(AtkObject* object)
{
    const PartObject& self = partObject(object);
    return self.owner->states(self.part);
}

void partClassInit(gpointer klass, gpointer /*data*/)
{
    auto* atkClass = static_cast<AtkObjectClass*>(klass);
    atkClass->get_n_children = getNChildren;
    atkClass->ref_child = refChild;
    atkClass->get_index_in_parent = getIndexInParent;
    atkClass->ref_state_set = refStateSet;
}

void getExtents(AtkComponent* component, gint* x, gint* y, gint* width, gint* height, AtkCoordType coordinates)
{
    const PartObject& self = partObject(component);
    self.owner->extents(self.part, coordinates, *x, *y, *width, *height);
}

void componentInit(gpointer iface, gpointer /*data*/)
{
    static_cast<AtkComponentIface*>(iface)->get_extents = getExtents;
}

gint getNActions(AtkAction* /*action*/)
{
    return 1;
}

const gchar* getActionName(AtkAction* /*action*/, gint index)
{
    return index == 0 ? "click" : nullptr;
}

gboolean doAction(AtkAction* action, gint index)
{
    if (index != 0) {
        return FALSE;
    }
    const PartObject& self = partObject(action);
    self.owner->click(buttonOf(self.part));
    return TRUE;
}

void actionInit(gpointer iface, gpointer /*data*/)
{
    auto* action = static_cast<AtkActionIface*>(iface);
    action->get_n_actions = getNActions;
    action->get_name = getActionName;
    action->get_localized_name = getActionName;
    action->do_action = doAction;
}

// The box's types: a part, a part with a place on the screen, and of those
// the alert, a window, and the buttons, which act.
struct PartTypes {
    GType part;
    GType area;
    GType alert;
    GType button;
};

GType registerType(GType parent, const char* name, GClassInitFunc classInit, GInterfaceInitFunc withInterface,
                   GType interface)
{
    GTypeInfo info{};
    info.class_size = sizeof(AtkObjectClass);
    info.class_init = classInit;
    info.instance_size = sizeof(PartObject);
    const GType type = calls->g_type_register_static(parent, name, &info, static_cast<GTypeFlags>(0));
    if (interface != 0) {
        GInterfaceInfo implementation{withInterface, nullptr, nullptr};
        calls->g_type_add_interface_static(type, interface, &implementation);
    }
    return type;
}

const PartTypes& partTypes()
{
    static const PartTypes types = [] {
        PartTypes t{};
        t.part = registerType(calls->atk_object_get_type(), "VantrellePart", partClassInit, nullptr, 0);
        t.area = registerType(t.part, "VantrelleArea", nullptr, componentInit, calls->atk_component_get_type());
        // A window's signals are its interface's own, with nothing to implement.
        t.alert = registerType(t.area, "VantrelleAlert", nullptr, nullptr, calls->atk_window_get_type());
        t.button = registerType(t.area, "VantrelleButton", nullptr, actionInit, calls->atk_action_get_type());
        return t;
    }();
    return types;
}

GType typeOf(Part part)
{
    const PartTypes& types = partTypes();
    switch (part) {
    case application:
        return types.part;
    case alert:
        return types.alert;
    case message:
        return types.area;
    default:
        return types.button;
    }
}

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
    if (current != nullptr) {
        current->bridgeListens();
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
    return current != nullptr ? current->objectOf(application) : nullptr;
}

const gchar* getToolkitName()
{
    return applicationName;
}

const gchar* getToolkitVersion()
{
    return VANTRELLE_VERSION;
}

// ATK asks its utility class for the toolkit's root and event hooks.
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

}  // namespace

BoxAccessibility::BoxAccessibility(Box& box, const char* caption, const char* text) : box_(box)
{
    for (int part = 0; part < partCount; ++part) {
        auto* object = reinterpret_cast<PartObject*>(
            calls->g_object_new_with_properties(typeOf(static_cast<Part>(part)), 0, nullptr, nullptr));
        object->owner = this;
        object->part = static_cast<Part>(part);
        objects_[part] = &object->atk;
        calls->atk_object_set_role(&object->atk, parts[part].role);
        if (part != application) {
            calls->atk_object_set_parent(&object->atk, objects_[parts[part].parent]);
        }
    }
    calls->atk_object_set_name(objects_[application], applicationName);
    calls->atk_object_set_name(objects_[alert], caption);
    calls->atk_object_set_name(objects_[message], text);
    for (int button = 0; button < buttonCount; ++button) {
        calls->atk_object_set_name(objects_[partOf(button)], buttonLabel(box, button));
    }
    context_ = calls->g_main_context_default();
    calls->g_main_context_acquire(context_);
}

BoxAccessibility::~BoxAccessibility()
{
    calls->g_main_context_release(context_);
    for (AtkObject* object : objects_) {
        calls->g_object_unref(object);
    }
}

AtkObject* BoxAccessibility::childOf(Part part, int index) const
{
    for (int candidate = alert; candidate < partCount; ++candidate) {
        if (parts[candidate].parent == part && parts[candidate].indexInParent == index) {
            return objects_[candidate];
        }
    }
    return nullptr;
}

// Builds a new set at each call, which passes to the caller; focus is read from the box at that
// moment.
AtkStateSet* BoxAccessibility::states(Part part) const
{
    AtkStateSet* set = calls->atk_state_set_new();
    const auto add = [&](AtkStateType state) { calls->atk_state_set_add_state(set, state); };
    if (part == application) {
        return set;
    }
    add(ATK_STATE_ENABLED);
    add(ATK_STATE_SENSITIVE);
    add(ATK_STATE_VISIBLE);
    add(ATK_STATE_SHOWING);
    if (part == alert) {
        add(ATK_STATE_ACTIVE);
        add(ATK_STATE_MODAL);
    } else if (part == yesPart || part == noPart) {
        add(ATK_STATE_FOCUSABLE);
        if (buttonOf(part) == box_.focused) {
            add(ATK_STATE_FOCUSED);
        }
        if (part == yesPart) {
            add(ATK_STATE_DEFAULT);
        }
    }
    return set;
}

BoxRect BoxAccessibility::area(Part part) const
{
    const BoxLayout& layout = box_.layout;
    switch (part) {
    case alert:
        return {0, 0, box_.windowWidth, box_.windowHeight};
    case message: {
        // The lines, from above the first baseline by about an ascent, as
        // wide as the text column, which ends where the buttons do.
        const int top = layout.textBaseline - layout.lineHeight * 4 / 5;
        int right = 0;
        for (const BoxRect& button : layout.buttons) {
            right = std::max(right, button.x + button.width);
        }
        return {layout.textX, top, right - layout.textX, layout.lineCount * layout.lineHeight};
    }
    case yesPart:
    case noPart:
        return layout.buttons[buttonOf(part)];
    default:
        return {0, 0, 0, 0};
    }
}

void BoxAccessibility::extents(Part part, AtkCoordType coordinates, int& x, int& y, int& width, int& height) const
{
    BoxRect r = area(part);
    // Within the window, as for ATK_XY_WINDOW and, below the alert, for a
    // part's parent; on the screen the window's place is added.
    if (coordinates == ATK_XY_SCREEN || (coordinates == ATK_XY_PARENT && part == alert)) {
        Window child = None;
        int originX = 0;
        int originY = 0;
        // Asks the server each time, as the window may have been moved since the last call.
        XTranslateCoordinates(box_.display, box_.window, RootWindow(box_.display, box_.screen), 0, 0, &originX,
                              &originY, &child);
        r.x += originX;
        r.y += originY;
    }
    x = r.x;
    y = r.y;
    width = r.width;
    height = r.height;
}

// One round of GLib's loop, with the X connection polled as well. Call it only when XPending() is
// 0: events already in Xlib's queue would not wake the poll.
void BoxAccessibility::serveOnce()
{
    gint priority = 0;
    calls->g_main_context_prepare(context_, &priority);
    gint timeout = -1;
    fds_.resize(std::max<size_t>(fds_.size(), 4));
    int count = 0;
    // The query returns how many records it needs: if that is 6 with room for 4, the array grows
    // to 6 and the query runs again.
    while ((count = calls->g_main_context_query(context_, priority, &timeout, fds_.data(),
                                                static_cast<gint>(fds_.size()))) > static_cast<int>(fds_.size())) {
        fds_.resize(static_cast<size_t>(count));
    }
    fds_.resize(static_cast<size_t>(count));
    fds_.push_back({ConnectionNumber(box_.display), G_IO_IN, 0});
    calls->g_poll(fds_.data(), static_cast<guint>(fds_.size()), timeout);
    // GLib must get back just its own records, so the X one goes before the check.
    fds_.pop_back();
    calls->g_main_context_check(context_, priority, fds_.data(), count);
    calls->g_main_context_dispatch(context_);
}

// A negative result means that X events wait to be read; otherwise it is the button in clicked_,
// which ends the wait without any X event.
int BoxAccessibility::waitForInput()
{
    while (clicked_ < 0 && XPending(box_.display) == 0) {
        serveOnce();
        if (bridgeListens_ && !arrived_) {
            announceArrival();
        }
    }
    return clicked_;
}

void BoxAccessibility::announceArrival()
{
    // Set before the signals, because announceFocus() below does nothing until it is true.
    arrived_ = true;
    calls->g_signal_emit_by_name(objects_[alert], "create");
    calls->g_signal_emit_by_name(objects_[alert], "activate");
    calls->atk_object_notify_state_change(objects_[alert], ATK_STATE_ACTIVE, TRUE);
    announceFocus();
}

// Moving from button 0 to 1 reports 0 as unfocused, then 1 as focused; a repeat call is silent.
// Changes before the arrival are not lost, as announceArrival() reports the focus of that moment.
void BoxAccessibility::announceFocus()
{
    if (!arrived_ || box_.focused == announcedFocus_) {
        return;
    }
    if (announcedFocus_ >= 0) {
        calls->atk_object_notify_state_change(objects_[partOf(announcedFocus_)], ATK_STATE_FOCUSED, FALSE);
    }
    AtkObject* focused = objects_[partOf(box_.focused)];
    calls->atk_object_notify_state_change(focused, ATK_STATE_FOCUSED, TRUE);
    announcedFocus_ = box_.focused;
}

void openAccessibility(Box& box, const char* caption, const char* text)
{
    if (!accessibilityWanted()) {
        return;
    }
    calls = bridgeCalls();
    if (calls == nullptr) {
        std::fprintf(stderr, "vantrelle: screen readers cannot read the question: libatk-bridge-2.0 is missing\n");
        return;
    }
    becomeAtkToolkit();
    box.accessibility = new BoxAccessibility(box, caption, text);
    current = box.accessibility;
    if (calls->atk_bridge_adaptor_init(nullptr, nullptr) != 0) {
        closeAccessibility(box);
    }
}

int waitForInput(Box& box)
{
    return box.accessibility != nullptr ? box.accessibility->waitForInput() : -1;
}

void announceFocus(Box& box)
{
    if (box.accessibility != nullptr) {
        box.accessibility->announceFocus();
    }
}

void closeAccessibility(Box& box)
{
    if (box.accessibility == nullptr) {
        return;
    }
    calls->atk_bridge_adaptor_cleanup();
    delete box.accessibility;
    box.accessibility = nullptr;
    current = nullptr;
}
