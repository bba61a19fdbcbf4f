// The question box mirrored for languages written right to left, as desktop dialogs are.
// The icon goes to the right and the buttons to the left, in reading order from the right: Yes stands rightmost.
#include "question_box/x11/box.h"

namespace {

void mirror(BoxRect& r, int width)
{
    r.x = width - r.x - r.width;
}

}  // namespace

void mirrorLayout(BoxLayout& layout)
{
    mirror(layout.icon, layout.width);
    for (BoxRect& button : layout.buttons) {
        mirror(button, layout.width);
    }
    layout.textX = layout.width - layout.textX - layout.textWidth;
    layout.mirrored = true;
}
