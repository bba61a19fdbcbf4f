// The Yes/No question on X11, a small modal dialog drawn with Xlib and Xft: it opens, waits for the answer, closes.
#include "question_box/question_box.h"

#include "question_box/x11/accessibility/accessibility.h"
#include "question_box/x11/box.h"
#include "question_box/x11/desktop/desktop.h"
#include "question_box/x11/input/input.h"
#include "question_box/x11/preparation.h"
#include "question_box/x11/screen/screen.h"
#include "question_box/x11/window/window.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace questionbox {

namespace {

enum class Answer { pending, yes, no };

Answer answerFor(int button)
{
    return button == yesButton ? Answer::yes : Answer::no;
}

// The letters of the user's language come first: on a Russian keyboard the
// key of н answers No (нет), though it types y in another group.
Answer onKeyPress(Box& box, XKeyEvent& event, bool& redraw)
{
    const int answered = buttonAnsweredByKey(box.labels.language, typedKeysym(box.display, event));
    if (answered >= 0) {
        return answerFor(answered);
    }
    switch (boxKeysym(box.display, event)) {
    case XK_Return:
    case XK_KP_Enter:
    case XK_space:
        return answerFor(box.focused);
    case XK_y:
        return Answer::yes;
    case XK_n:
    case XK_Escape:
        return Answer::no;
    case XK_Tab:
    case XK_ISO_Left_Tab:
    case XK_Left:
    case XK_Right:
    case XK_Up:
    case XK_Down:
        box.focused = box.focused == yesButton ? noButton : yesButton;
        redraw = true;
        return Answer::pending;
    default:
        return Answer::pending;
    }
}

// With no window manager nobody gives the box the keyboard, and the server's
// focus follows the pointer; a window left a child of the root is unmanaged.
// Where one manages the box, the keyboard is its to give.
void takeFocusIfUnmanaged(Box& box)
{
    Window root = None;
    Window parent = None;
    Window* children = nullptr;
    unsigned childCount = 0;
    if (XQueryTree(box.display, box.window, &root, &parent, &children, &childCount) != 0) {
        XFree(children);
        if (parent == root) {
            XSetInputFocus(box.display, box.window, RevertToParent, CurrentTime);
        }
    }
}

// Window managers that resize a fixed dialog all the same get the content in
// the middle of the new size, not in a corner of it. True when it moved.
bool keepContentInTheMiddle(Box& box, int width, int height)
{
    if (width == box.windowWidth && height == box.windowHeight) {
        return false;
    }
    shiftLayout(box.layout, (width - box.windowWidth) / 2, (height - box.windowHeight) / 2);
    box.windowWidth = width;
    box.windowHeight = height;
    return true;
}

// Any client can send any event to any window (XSendEvent), and the server
// marks what it sends. Of the box's own events only a message comes from
// another client by right: a key, a click, a new size or the window's end
// sent so is nobody's, and is ignored. Input through XTEST, as on-screen
// keyboards and test tools give it, comes from the server as a device's does.
bool sentByAnotherClient(const XEvent& event)
{
    return event.xany.send_event != False && event.type != ClientMessage;
}

// A close request is a WM_PROTOCOLS message that names WM_DELETE_WINDOW;
// another message that carries the same atom is not one.
bool closeRequested(const Box& box, const XClientMessageEvent& message)
{
    return message.message_type == box.closeRequest.protocols && message.format == 32 &&
           static_cast<Atom>(message.data.l[0]) == box.closeRequest.deleteWindow;
}

// What the events taken so far ask of the box, done once none is left to
// take.
struct Pending {
    bool redraw = false;           // the box's own state changed: its focus, a press, an Expose
    Change change = Change::none;  // the desktop changed
};

// What the event answers; pending notes what the box must do for it.
Answer handle(Box& box, XEvent& event, Pending& pending)
{
    // Events of other windows tell of the desktop: its screens, its scale
    // and its looks, and of the portal's appearance. Each watcher takes only
    // its own, and updates the box's state; what changed is done at once
    // below, after the events queued.
    if (event.xany.window != box.window) {
        if (!followScale(box, event)) {
            pending.change = pending.change | followScreens(box, event) | followPortal(box, event);
        }
        return Answer::pending;
    }
    if (sentByAnotherClient(event)) {
        return Answer::pending;
    }
    bool redraw = false;
    Answer answer = Answer::pending;
    switch (event.type) {
    case Expose:
        redraw = true;
        break;
    case MapNotify:
        takeFocusIfUnmanaged(box);
        break;
    case FocusIn:
    case FocusOut:
        redraw = followFocus(box, event.xfocus);
        break;
    case ConfigureNotify:
        redraw = keepContentInTheMiddle(box, event.xconfigure.width, event.xconfigure.height);
        break;
    case KeyPress:
        answer = onKeyPress(box, event.xkey, redraw);
        break;
    case ButtonPress:
        if (event.xbutton.button == Button1) {
            box.pressed = buttonAt(box.layout, event.xbutton.x, event.xbutton.y);
            box.pointerIn = box.pressed >= 0;
            if (box.pressed >= 0) {
                box.focused = box.pressed;
            }
            redraw = true;
        }
        break;
    case MotionNotify:
        if (box.pressed >= 0) {
            const bool in = buttonAt(box.layout, event.xmotion.x, event.xmotion.y) == box.pressed;
            redraw = in != box.pointerIn;
            box.pointerIn = in;
        }
        break;
    case ButtonRelease:
        if (event.xbutton.button == Button1 && box.pressed >= 0) {
            if (buttonAt(box.layout, event.xbutton.x, event.xbutton.y) == box.pressed) {
                answer = answerFor(box.pressed);
            }
            box.pressed = -1;
            box.pointerIn = false;
            redraw = true;
        }
        break;
    case ClientMessage:
        if (closeRequested(box, event.xclient)) {
            answer = Answer::no;
        }
        break;
    case DestroyNotify:
        // Another client destroyed the box, so nobody can answer it. Closing
        // it then fails with BadWindow, which the error scope absorbs.
        answer = Answer::no;
        break;
    default:
        break;
    }
    pending.redraw = pending.redraw || redraw;
    return answer;
}

// Whatever the events asked for is done once none is left to take: a key
// behind a flood of Exposes is not kept waiting on drawings, and of a burst
// of changes of the scale, the looks or the screens only the last is read
// and laid out. Xlib reads what the server has sent meanwhile without
// waiting for more. A box laid out again goes through the steps of its
// preparation: laid out for its monitor's work area, then placed there.
void settle(Box& box, Pending& pending)
{
    if (XEventsQueued(box.display, QueuedAfterReading) != 0) {
        return;
    }
    const Change change = pending.change | followScaleChange(box);
    if (change == Change::refit) {
        layOutForMonitor(box);
        moveIntoPlace(box);
    }
    if (pending.redraw || change != Change::none) {
        drawBox(box);
    }
    pending = Pending{};
}

}  // namespace

}  // namespace questionbox

// Everything a protocol error could hit, closing included, runs inside the
// connection's error scope.
bool askYesNo(const char* caption, const char* text)
{
    using namespace questionbox;
    PreparedBox prepared = takePreparedBox(caption, text);
    Box& box = prepared.box;
    if (box.display == nullptr) {
        reportFailure(caption, prepared.failure, prepared.detail);
        return false;
    }
    XErrorScope errors(box.display);
    Answer answer = Answer::no;
    if (prepared.failure != nullptr) {
        reportFailure(caption, prepared.failure);
    } else {
        XMapRaised(box.display, box.window);
        // With no window manager between, the box is on screen with this
        // request, and takes the keyboard and is drawn in the same flush: its
        // first frame has its text, and it is ready for keys once seen. A
        // window manager that maps the box itself sends an Expose, which
        // draws it again, and MapNotify tells whether it left the box to us.
        if (!box.managed) {
            XSetInputFocus(box.display, box.window, RevertToParent, CurrentTime);
        }
        drawBox(box);
        openAccessibility();
        answer = Answer::pending;
        Pending pending;
        while (answer == Answer::pending) {
            const int clicked = waitForInput(box);
            if (clicked >= 0) {
                answer = answerFor(clicked);
                break;
            }
            XEvent event;
            XNextEvent(box.display, &event);
            answer = handle(box, event, pending);
            announceFocus(box);
            if (answer == Answer::pending) {
                settle(box, pending);
            }
        }
        closeAccessibility(box);
    }
    closeBox(box);
    return answer == Answer::yes;
}
