// The question box laid out for the work area of its monitor and centred there, at first and after every change.
#include "question_box/x11/box.h"
#include "question_box/x11/screen/screen.h"
#include "question_box/x11/text/text.h"
#include "question_box/x11/window/window.h"

namespace questionbox {

namespace {

// Each try makes the font a fifth smaller, down to lines of a few pixels; a
// core font that has no smaller size stops the tries at the last.
constexpr double shrinkStep = 0.8;
constexpr int smallestLine = 8;
constexpr int shrinkTries = 10;

void layOutInArea(Box& box)
{
    // Half a line each side leaves room for a window manager's frame.
    const int line = ascent(box.textFont) + descent(box.textFont);
    box.layout = layOut(box.display, box.textFont, box.text, box.area.width - line, box.labels);
    box.windowWidth = box.layout.width;
    box.windowHeight = box.layout.height;
}

bool fits(const Box& box)
{
    return box.layout.width <= box.area.width && box.layout.height <= box.area.height;
}

// The fonts at another shrink; false, with the shrink as it was, where no
// font opens at it.
bool shrinkFonts(Box& box, double shrink)
{
    const double before = box.fontShrink;
    box.fontShrink = shrink;
    if (!rescaleFonts(box)) {
        box.fontShrink = before;
        return false;
    }
    return true;
}

}  // namespace

// A box shrunk for a smaller area starts again from its full size.
void layOutForMonitor(Box& box)
{
    box.area = workArea(box.display, box.screen, box.monitor.area);
    if (box.fontShrink != 1.0) {
        shrinkFonts(box, 1.0);
    }
    layOutInArea(box);
    for (int tries = 0; tries < shrinkTries && !fits(box) && box.layout.lineHeight > smallestLine; ++tries) {
        if (!shrinkFonts(box, box.fontShrink * shrinkStep)) {
            break;
        }
        layOutInArea(box);
    }
}

BoxRect boxPlace(const Box& box)
{
    return placeOnMonitor(box.area, box.layout.width, box.layout.height);
}

void moveIntoPlace(Box& box)
{
    const BoxRect place = boxPlace(box);
    describeNewPlace(box.display, box.window, place);
    XMoveResizeWindow(box.display, box.window, place.x, place.y, static_cast<unsigned>(place.width),
                      static_cast<unsigned>(place.height));
}

}  // namespace questionbox
