// The question box's focus ring shows only while the box holds the keyboard,
// and comes back on the button that had it.

#include "case_name.h"
#include "session.h"
#include "under_test.h"

using namespace std::chrono_literals;

namespace {

// Where the ring is.
enum class Ring { nowhere, onYes, onNo, onBoth };

const char* describe(Ring ring)
{
    const char* const names[] = {"nowhere", "on Yes", "on No", "on both"};
    return names[static_cast<int>(ring)];
}

// A plain window of the test's own, which a window manager takes as any
// application's.
Window mapOtherWindow(Display* d)
{
    const Window other =
        XCreateSimpleWindow(d, DefaultRootWindow(d), 40, 40, 200, 100, 0, 0, WhitePixel(d, DefaultScreen(d)));
    XStoreName(d, other, "another application");
    XMapRaised(d, other);
    XSync(d, False);
    return other;
}

// As a task bar asks the window manager to bring a window to the front.
void activate(Display* d, Window window)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(d, "_NET_ACTIVE_WINDOW", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = 2;  // from a pager or task bar: the user's own doing
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(d);
}

// How the keyboard leaves the box and how it comes back.
enum class Away {
    focusGivenToAnotherWindow,  // by XSetInputFocus, with no window manager
    keyboardGrabbed,            // by another client, as a screen locker or a menu does
    anotherWindowActivated,     // under the window manager
};

enum class Manager { none, openbox, xfwm4 };

struct FocusCase {
    const char* name;
    Manager manager;
    Away away;
};

class FocusRing : public Session, public testing::WithParamInterface<FocusCase> {
protected:
    void SetUp() override
    {
        startServer();
        if (GetParam().manager != Manager::none) {
            startWindowManager(GetParam().manager == Manager::openbox ? WindowManager::openbox : WindowManager::xfwm4);
        }
    }

    Ring ring()
    {
        QuestionButtons now;
        if (!findQuestionButtons(d, box.window, now)) {
            return Ring::nowhere;
        }
        return static_cast<Ring>((now.ringOnYes ? 1 : 0) + (now.ringOnNo ? 2 : 0));
    }

    void expectRing(Ring wanted, const char* when)
    {
        Ring seen = Ring::nowhere;
        EXPECT_TRUE(waitFor(d, 10s, [&] { return (seen = ring()) == wanted; }))
            << when << ": the ring is " << describe(seen) << ", not " << describe(wanted);
    }

    void takeTheKeyboardAway()
    {
        switch (GetParam().away) {
        case Away::focusGivenToAnotherWindow:
            other = mapOtherWindow(d);
            ASSERT_TRUE(waitFor(d, 10s, [&] { return geometryOnRoot(d, other).width == 200; }));
            XSetInputFocus(d, other, RevertToParent, CurrentTime);
            break;
        case Away::keyboardGrabbed:
            // The focus stays on the box, but the keys go to the grab.
            ASSERT_EQ(XGrabKeyboard(d, DefaultRootWindow(d), False, GrabModeAsync, GrabModeAsync, CurrentTime),
                      GrabSuccess);
            XSync(d, False);
            return;
        case Away::anotherWindowActivated:
            other = mapOtherWindow(d);
            ASSERT_TRUE(waitFor(d, 10s, [&] { return topLevelOf(d, other) != other; })) << "not managed";
            activate(d, other);
            break;
        }
        XSync(d, False);
        ASSERT_TRUE(waitFor(d, 10s, [&] { return focusedWindow(d) != box.window; })) << "the box kept the focus";
    }

    void giveTheKeyboardBack()
    {
        switch (GetParam().away) {
        case Away::focusGivenToAnotherWindow:
            XSetInputFocus(d, box.window, RevertToParent, CurrentTime);
            break;
        case Away::keyboardGrabbed:
            XUngrabKeyboard(d, CurrentTime);
            break;
        case Away::anotherWindowActivated:
            activate(d, box.window);
            break;
        }
        XSync(d, False);
    }

    Window other = None;
};

// With the focus on No, the keyboard goes away and comes back: the ring
// goes with it and comes back on No, and Return then answers No.
TEST_P(FocusRing, ShowsOnlyWhileTheBoxHoldsTheKeyboard)
{
    startAndWaitForQuestion({ASK_QUESTION_EXECUTABLE});
    ASSERT_TRUE(waitFor(d, 10s, [&] { return focusedWindow(d) == box.window; })) << "the box never had the focus";
    expectRing(Ring::onYes, "at first");
    answer("Tab");
    expectRing(Ring::onNo, "after Tab");

    ASSERT_NO_FATAL_FAILURE(takeTheKeyboardAway());
    expectRing(Ring::nowhere, "with the keyboard elsewhere");

    giveTheKeyboardBack();
    ASSERT_TRUE(waitFor(d, 10s, [&] { return focusedWindow(d) == box.window; })) << "the focus did not come back";
    expectRing(Ring::onNo, "with the keyboard back");
    typeKey(d, "Return");
    expectAnswer("no");
}

INSTANTIATE_TEST_SUITE_P(
    Ways, FocusRing,
    testing::Values(FocusCase{"FocusGivenToAnotherWindow", Manager::none, Away::focusGivenToAnotherWindow},
                    FocusCase{"KeyboardGrabbedByAnotherClient", Manager::none, Away::keyboardGrabbed},
                    FocusCase{"AnotherWindowActivatedUnderOpenbox", Manager::openbox, Away::anotherWindowActivated},
                    FocusCase{"AnotherWindowActivatedUnderXfwm4", Manager::xfwm4, Away::anotherWindowActivated}),
    CaseName());

}  // namespace
