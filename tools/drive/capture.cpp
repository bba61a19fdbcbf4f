// Capturing the screen, and finding the question's buttons in a capture.
#include <X11/Xutil.h>

#include <algorithm>

#include "pixels.h"
#include "window_tree.h"

// Copies an area of the screen into rows of Rgb values and finds a question box's two buttons in
// it by colour. The constructor reads the root window, so positions in a Capture count from the
// area's own corner. areasOf() turns columns of one colour into rectangles, and
// findQuestionButtons() adds the box's position to get back to root coordinates. A capture that
// failed holds no pixels, and at() then answers with a colour that matches neither button nor
// ring.
Capture::Capture(Display* display, const Rect& area) : area_(area)
{
    XImage* image = XGetImage(display, DefaultRootWindow(display), area.x, area.y, static_cast<unsigned>(area.width),
                              static_cast<unsigned>(area.height), AllPlanes, ZPixmap);
    if (image == nullptr) {
        return;
    }
    pixels_.reserve(static_cast<size_t>(area.width) * static_cast<size_t>(area.height));
    for (int y = 0; y < area.height; ++y) {
        for (int x = 0; x < area.width; ++x) {
            const unsigned long p = XGetPixel(image, x, y);
            pixels_.push_back(
                {static_cast<int>((p >> 16) & 0xff), static_cast<int>((p >> 8) & 0xff), static_cast<int>(p & 0xff)});
        }
    }
    XDestroyImage(image);
}

Rgb Capture::at(int x, int y) const
{
    if (x < 0 || y < 0 || x >= area_.width || y >= area_.height || pixels_.empty()) {
        return {-1, -1, -1};
    }
    return pixels_[static_cast<size_t>(y) * static_cast<size_t>(area_.width) + static_cast<size_t>(x)];
}

namespace {

// Column runs that hold the colour, each with the rows it spans.
std::vector<Rect> areasOf(const Capture& picture, Rgb colour)
{
    const Rect& area = picture.area();
    std::vector<Rect> runs;
    bool inRun = false;
    for (int x = 0; x < area.width; ++x) {
        int top = -1;
        int bottom = -1;
        for (int y = 0; y < area.height; ++y) {
            if (picture.at(x, y) == colour) {
                // Just the first and last matching rows count, so a label drawn over the face
                // leaves the column whole.
                top = top < 0 ? y : top;
                bottom = y;
            }
        }
        if (top < 0) {
            inRun = false;
            continue;
        }
        if (!inRun) {
            runs.push_back({x, top, 0, 0});
            inRun = true;
        }
        Rect& run = runs.back();
        // Worked out before run.y moves up, since the old bottom depends on the old top.
        const int runBottom = std::max(run.y + run.height - 1, bottom);
        run.y = std::min(run.y, top);
        run.height = runBottom - run.y + 1;
        run.width = x - run.x + 1;
    }
    return runs;
}

}  // namespace

std::vector<Rect> questionButtonFaces(const Capture& picture)
{
    const Rgb buttonFace{0xfa, 0xfa, 0xfa};
    return areasOf(picture, buttonFace);
}

bool findQuestionButtons(Display* display, Window box, QuestionButtons& found)
{
    const Rgb focusRing{0x34, 0x65, 0xa4};
    const Rect where = geometryOnRoot(display, box);
    const Capture picture(display, where);
    const std::vector<Rect> faces = questionButtonFaces(picture);
    // Faces come left to right, as the columns are scanned; with any other count found is left as
    // it was.
    if (faces.size() != 2) {
        return false;
    }
    // The ring lies inside the face, a line of it away from the border.
    const auto ringIn = [&](const Rect& face) {
        for (int y = face.y; y < face.y + face.height; ++y) {
            for (int x = face.x; x < face.x + face.width; ++x) {
                // The face is still in the capture's coordinates here, as at() needs it; onRoot()
                // is applied to the result alone.
                if (picture.at(x, y) == focusRing) {
                    return true;
                }
            }
        }
        return false;
    };
    auto onRoot = [&](Rect r) { return Rect{r.x + where.x, r.y + where.y, r.width, r.height}; };
    found = {box, onRoot(faces[0]), onRoot(faces[1]), ringIn(faces[0]), ringIn(faces[1])};
    return true;
}
