// What the files of the box's accessibility share: its parts, the object that holds them, the box on the bus, the
// check.
#pragma once

#include "question_box/x11/box.h"
#include "question_box/x11/libraries/libraries.h"

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace questionbox {

// The objects, the application first; each part's index in its parent is
// fixed, so it is kept in the table below rather than searched for.
enum class Part { application, alert, message, yes, no };
constexpr int partCount = 5;

// Where a part is kept in tables by part.
constexpr int partIndex(Part part)
{
    return static_cast<int>(part);
}

struct PartInfo {
    AtkRole role;
    Part parent;
    int indexInParent;
};

constexpr PartInfo parts[partCount] = {
    {ATK_ROLE_APPLICATION, Part::application, -1},
    {ATK_ROLE_ALERT, Part::application, 0},
    {ATK_ROLE_LABEL, Part::alert, 0},
    {ATK_ROLE_PUSH_BUTTON, Part::alert, 1},
    {ATK_ROLE_PUSH_BUTTON, Part::alert, 2},
};

constexpr int buttonOf(Part part)
{
    return part == Part::yes ? yesButton : noButton;
}

// The name screen readers give the program, as its window class does.
constexpr const char* applicationName = "vantrelle";

class BoxAccessibility {
public:
    explicit BoxAccessibility(Box& box);
    ~BoxAccessibility();
    BoxAccessibility(const BoxAccessibility&) = delete;
    BoxAccessibility& operator=(const BoxAccessibility&) = delete;

    AtkObject* objectOf(Part part) const { return objects_[partIndex(part)]; }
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

// Whether the box goes on the accessibility bus: the buses asked on a
// thread of their own, within a bound. The session bus and the
// accessibility bus are whatever the environment names, and any program may
// own the names asked there; so no exchange with them may hold up the box,
// whose keys are answered while the check runs.
// Every exchange with the buses, connecting and registering included, is
// over within this from the check's start; a loaded desktop answers well
// within it.
constexpr int busBoundSeconds = 2;

class BusCheck {
public:
    // Reads the environment and starts asking: AT_SPI_BUS_ADDRESS names the
    // accessibility bus, or the session bus's accessibility service says it
    // is enabled and where its bus is; NO_AT_BRIDGE=1 keeps it off, as it
    // keeps toolkits off. No bus or service is started to find out, and
    // nothing is loaded where no bus is named.
    BusCheck();
    // A check still running is left to end by itself, at its bound.
    ~BusCheck();
    BusCheck(const BusCheck&) = delete;
    BusCheck& operator=(const BusCheck&) = delete;

    // True once the answer is in or the bound has passed.
    bool over();
    // Readable once the answer is in.
    int fd() const;
    // Until the bound has passed; at least 0.
    int millisecondsLeft() const;

    // Once over: the address of the accessibility bus, which answered
    // within the bound, or empty where accessibility stays off. Where it
    // stays off for a reason the user should hear (a bus past its bound, a
    // reply of the wrong type), problem() says it in a few words.
    const std::string& address() const { return address_; }
    const std::string& problem() const { return problem_; }

private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
    std::chrono::steady_clock::time_point bound_;
    std::string address_;
    std::string problem_;
};

}  // namespace questionbox
