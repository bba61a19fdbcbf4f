// The GObject types of the box's accessible parts: what each answers ATK about its children, states, place and action.
#include "question_box/x11/accessibility/shared.h"

namespace questionbox {

namespace {

// The instance of each of the box's GObject types: an AtkObject that knows
// which part of which box it stands for.
struct PartObject {
    AtkObject atk;
    BoxAccessibility* owner;
    Part part;
};

PartObject& partObject(gpointer object)
{
    return *static_cast<PartObject*>(object);
}

gint getNChildren(AtkObject* object)
{
    const Part part = partObject(object).part;
    int count = 0;
    for (int candidate = partIndex(Part::alert); candidate < partCount; ++candidate) {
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
    return parts[partIndex(partObject(object).part)].indexInParent;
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
    case Part::application:
        return types.part;
    case Part::alert:
        return types.alert;
    case Part::message:
        return types.area;
    default:
        return types.button;
    }
}

}  // namespace

AtkObject* newPartObject(BoxAccessibility& owner, Part part)
{
    auto* object =
        reinterpret_cast<PartObject*>(calls->g_object_new_with_properties(typeOf(part), 0, nullptr, nullptr));
    object->owner = &owner;
    object->part = part;
    return &object->atk;
}

}  // namespace questionbox
