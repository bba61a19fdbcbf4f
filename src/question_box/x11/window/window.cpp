// The question box's window, made for its question, and everything the box opened closed again.
#include "question_box/x11/window/window.h"
#include "question_box/x11/box.h"
#include "question_box/x11/desktop/desktop.h"
#include "question_box/x11/libraries/libraries.h"
#include "question_box/x11/screen/screen.h"
#include "question_box/x11/text/text.h"

namespace questionbox {

namespace {

// XCreateWindow hands out the window's id at once; a window the server
// cannot make shows only in the error that follows. The box waits for it, one
// round trip, rather than wait for an answer from a window that is not there.
bool createWindow(Box& box, XErrorScope& errors)
{
    XSetWindowAttributes attributes{};
    attributes.background_pixel = box.colours[colourIndex(Colour::background)].pixel;
    attributes.event_mask = ExposureMask | KeyPressMask | ButtonPressMask | ButtonReleaseMask | ButtonMotionMask |
                            StructureNotifyMask | FocusChangeMask;
    const BoxRect place = boxPlace(box);
    const unsigned long request = XNextRequest(box.display);
    box.window = XCreateWindow(box.display, RootWindow(box.display, box.screen), place.x, place.y,
                               static_cast<unsigned>(place.width), static_cast<unsigned>(place.height), 0,
                               CopyFromParent, InputOutput, CopyFromParent, CWBackPixel | CWEventMask, &attributes);
    if (errors.failedSince(request)) {
        box.window = None;
        return false;
    }
    box.closeRequest = describeDialog(box.display, box.window, box.caption, place);
    return true;
}

// The box laid out again at 96 dpi, for a server that refused its window at
// the desktop's scale; false where it was already at it, or no font opens.
bool atPlainScale(Box& box)
{
    if (box.dpi == 96.0) {
        return false;
    }
    const double before = box.dpi;
    box.dpi = 96.0;
    box.fontShrink = 1.0;
    if (!rescaleFonts(box)) {
        box.dpi = before;
        return false;
    }
    layOutForMonitor(box);
    return true;
}

}  // namespace

bool openWindow(Box& box, XErrorScope& errors)
{
    layOutForMonitor(box);
    if (!createWindow(box, errors) && !(atPlainScale(box) && createWindow(box, errors))) {
        return false;
    }
    box.gc = XCreateGC(box.display, box.window, 0, nullptr);
    if (box.textFont.xft != nullptr) {
        box.draw = xft().XftDrawCreate(box.display, box.window, box.visual, box.colormap);
    }
    return true;
}

void closeWindow(Box& box)
{
    if (box.draw != nullptr) {
        xft().XftDrawDestroy(box.draw);
        box.draw = nullptr;
    }
    releaseSmoothDrawing(box);
    if (box.gc != nullptr) {
        XFreeGC(box.display, box.gc);
        box.gc = nullptr;
    }
    if (box.window != None) {
        XDestroyWindow(box.display, box.window);
        box.window = None;
    }
}

void closeBox(Box& box)
{
    closePortal(box);
    closeWindow(box);
    freeColours(box);
    closeLabels(box.display, box.labels);
    closeFonts(box);
    XCloseDisplay(box.display);
    box = Box{};
}

}  // namespace questionbox
