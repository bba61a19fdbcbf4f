// Text ink on screen: counting it in a capture, and the question box's labels.
#include "ink.h"

#include <algorithm>
#include <vector>

bool isInk(Rgb colour)
{
    return colour.r >= 0 && std::max({colour.r, colour.g, colour.b}) < 0x80;
}

int inkPixels(const Capture& picture, const Rect& within)
{
    int count = 0;
    for (int y = within.y; y < within.y + within.height; ++y) {
        for (int x = within.x; x < within.x + within.width; ++x) {
            count += isInk(picture.at(x, y)) ? 1 : 0;
        }
    }
    return count;
}

bool questionLabelsShown(const Capture& box)
{
    const std::vector<Rect> faces = questionButtonFaces(box);
    // Inside the border and the focus ring.
    const auto label = [](const Rect& face) { return Rect{face.x + 4, face.y + 4, face.width - 8, face.height - 8}; };
    return faces.size() == 2 && inkPixels(box, label(faces[0])) > 0 && inkPixels(box, label(faces[1])) > 0;
}
