// The question box's accessible objects, served by ATK's AT-SPI bridge from the box's own event loop.
#include "question_box/x11/accessibility/accessibility.h"
#include "question_box/x11/accessibility/shared.h"
#include "question_box/x11/libraries/libraries.h"
#include "question_box/x11/text/text.h"

#include <poll.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace questionbox {

const BridgeCalls* calls = nullptr;
BoxAccessibility* boxOnBus = nullptr;

namespace {

constexpr Part partOf(int button)
{
    return button == yesButton ? Part::yes : Part::no;
}

// The box on its way to the bus: on screen and answering keys while the
// buses are asked whether it goes there.
std::unique_ptr<BusCheck> opening;

void goOnTheBus(Box& box, const std::string& address)
{
    // The bridge takes the bus this names before any other, so it is handed
    // the one that has answered. No other thread reads the environment now:
    // the box's preparation is over, and so is the check.
    setenv("AT_SPI_BUS_ADDRESS", address.c_str(), 1);
    calls = bridgeCalls();
    if (calls == nullptr) {
        std::fprintf(stderr, "vantrelle: screen readers cannot read the question: libatk-bridge-2.0 is missing\n");
        return;
    }
    becomeAtkToolkit();
    box.accessibility = new BoxAccessibility(box);
    boxOnBus = box.accessibility;
    if (calls->atk_bridge_adaptor_init(nullptr, nullptr) != 0) {
        closeAccessibility(box);
    }
}

// Waits until the X connection has an event queued or the check is over,
// and once it is over puts the box on the bus where the check says so.
void waitForCheck(Box& box)
{
    BusCheck& check = *opening;
    while (!check.over() && XPending(box.display) == 0) {
        pollfd fds[] = {{ConnectionNumber(box.display), POLLIN, 0}, {check.fd(), POLLIN, 0}};
        poll(fds, 2, check.millisecondsLeft());
    }
    if (!check.over()) {
        return;
    }
    const std::unique_ptr<BusCheck> over = std::move(opening);
    if (!over->problem().empty()) {
        std::fprintf(stderr, "vantrelle: screen readers cannot read the question: %s\n", over->problem().c_str());
    }
    if (!over->address().empty()) {
        goOnTheBus(box, over->address());
    }
}

}  // namespace

BoxAccessibility::BoxAccessibility(Box& box) : box_(box)
{
    for (int part = 0; part < partCount; ++part) {
        objects_[part] = newPartObject(*this, static_cast<Part>(part));
        calls->atk_object_set_role(objects_[part], parts[part].role);
        if (part != partIndex(Part::application)) {
            calls->atk_object_set_parent(objects_[part], objects_[partIndex(parts[part].parent)]);
        }
    }
    calls->atk_object_set_name(objects_[partIndex(Part::application)], applicationName);
    calls->atk_object_set_name(objects_[partIndex(Part::alert)], box.caption);
    calls->atk_object_set_name(objects_[partIndex(Part::message)], box.text);
    for (int button = 0; button < buttonCount; ++button) {
        calls->atk_object_set_name(objects_[partIndex(partOf(button))], buttonLabel(box, button));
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
    for (int candidate = partIndex(Part::alert); candidate < partCount; ++candidate) {
        if (parts[candidate].parent == part && parts[candidate].indexInParent == index) {
            return objects_[candidate];
        }
    }
    return nullptr;
}

AtkStateSet* BoxAccessibility::states(Part part) const
{
    AtkStateSet* set = calls->atk_state_set_new();
    const auto add = [&](AtkStateType state) { calls->atk_state_set_add_state(set, state); };
    if (part == Part::application) {
        return set;
    }
    add(ATK_STATE_ENABLED);
    add(ATK_STATE_SENSITIVE);
    add(ATK_STATE_VISIBLE);
    add(ATK_STATE_SHOWING);
    if (part == Part::alert) {
        add(ATK_STATE_ACTIVE);
        add(ATK_STATE_MODAL);
    } else if (part == Part::yes || part == Part::no) {
        add(ATK_STATE_FOCUSABLE);
        if (buttonOf(part) == box_.focused) {
            add(ATK_STATE_FOCUSED);
        }
        if (part == Part::yes) {
            add(ATK_STATE_DEFAULT);
        }
    }
    return set;
}

BoxRect BoxAccessibility::area(Part part) const
{
    const BoxLayout& layout = box_.layout;
    switch (part) {
    case Part::alert:
        return {0, 0, box_.windowWidth, box_.windowHeight};
    case Part::message: {
        // The lines, from above the first baseline by about an ascent, as
        // wide as the text column, which ends where the buttons do.
        const int top = layout.textBaseline - layout.lineHeight * 4 / 5;
        int right = 0;
        for (const BoxRect& button : layout.buttons) {
            right = std::max(right, button.x + button.width);
        }
        return {layout.textX, top, right - layout.textX, layout.lineCount * layout.lineHeight};
    }
    case Part::yes:
    case Part::no:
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
    if (coordinates == ATK_XY_SCREEN || (coordinates == ATK_XY_PARENT && part == Part::alert)) {
        Window child = None;
        int originX = 0;
        int originY = 0;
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

void BoxAccessibility::serveOnce()
{
    gint priority = 0;
    calls->g_main_context_prepare(context_, &priority);
    gint timeout = -1;
    fds_.resize(std::max<size_t>(fds_.size(), 4));
    int count = 0;
    while ((count = calls->g_main_context_query(context_, priority, &timeout, fds_.data(),
                                                static_cast<gint>(fds_.size()))) > static_cast<int>(fds_.size())) {
        fds_.resize(static_cast<size_t>(count));
    }
    fds_.resize(static_cast<size_t>(count));
    fds_.push_back({ConnectionNumber(box_.display), G_IO_IN, 0});
    calls->g_poll(fds_.data(), static_cast<guint>(fds_.size()), timeout);
    fds_.pop_back();
    calls->g_main_context_check(context_, priority, fds_.data(), count);
    calls->g_main_context_dispatch(context_);
}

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
    arrived_ = true;
    calls->g_signal_emit_by_name(objects_[partIndex(Part::alert)], "create");
    calls->g_signal_emit_by_name(objects_[partIndex(Part::alert)], "activate");
    calls->atk_object_notify_state_change(objects_[partIndex(Part::alert)], ATK_STATE_ACTIVE, TRUE);
    announceFocus();
}

void BoxAccessibility::announceFocus()
{
    if (!arrived_ || box_.focused == announcedFocus_) {
        return;
    }
    if (announcedFocus_ >= 0) {
        calls->atk_object_notify_state_change(objects_[partIndex(partOf(announcedFocus_))], ATK_STATE_FOCUSED, FALSE);
    }
    AtkObject* focused = objects_[partIndex(partOf(box_.focused))];
    calls->atk_object_notify_state_change(focused, ATK_STATE_FOCUSED, TRUE);
    announcedFocus_ = box_.focused;
}

void openAccessibility()
{
    opening = std::make_unique<BusCheck>();
}

int waitForInput(Box& box)
{
    if (opening != nullptr) {
        waitForCheck(box);
    }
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
    opening.reset();
    if (box.accessibility == nullptr) {
        return;
    }
    calls->atk_bridge_adaptor_cleanup();
    delete box.accessibility;
    box.accessibility = nullptr;
    boxOnBus = nullptr;
}

}  // namespace questionbox
