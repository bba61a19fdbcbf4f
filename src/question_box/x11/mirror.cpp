// The question box mirrored for languages written right to left, as desktop
// dialogs are: the icon on the right, the buttons on the left in reading
// order from the right, so that Yes stands rightmost.
#include "platform/box_x11.h"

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
