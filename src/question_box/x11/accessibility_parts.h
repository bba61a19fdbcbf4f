// What the files of the box's accessibility share: its parts, the object that holds them, and the box on the bus.
#pragma once

#include "question_box/x11/accessibility_libraries.h"
#include "question_box/x11/box.h"

#include <vector>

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

// The name screen readers give the program, as its window class does.
constexpr const char* applicationName = "vantrelle";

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

// Looked up when the box first goes on the bus; ATK's calls into the box's
// objects and into its toolkit reach the libraries through them.
extern const BridgeCalls* calls;

// The box on the bus: ATK asks for its root and hooks events with no object
// to ask through. One box is up at a time.
extern BoxAccessibility* boxOnBus;

// A new object of the part's own GObject type, which answers ATK for that
// part of the owner's box; the owner holds its one reference.
AtkObject* newPartObject(BoxAccessibility& owner, Part part);

// ATK asks its utility class for the toolkit's root and event hooks, so the
// program takes that class's place before the bridge starts.
void becomeAtkToolkit();
