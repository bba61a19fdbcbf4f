// The question box laid out for the work area of its monitor and centred there, at first and after every change.
#include "question_box/x11/box.h"

void layOutForMonitor(Box& box)
{
    box.area = workArea(box.display, box.screen, box.monitor.area);
    // Half a line each side leaves room for a window manager's frame.
    const int line = ascent(box.textFont) + descent(box.textFont);
    box.layout = layOut(box.display, box.textFont, box.text, box.area.width - line, box.labels);
    box.windowWidth = box.layout.width;
    box.windowHeight = box.layout.height;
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
