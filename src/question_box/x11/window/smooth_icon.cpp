// The icon's disc with a smooth edge: a fan of triangles that the Render extension draws antialiased.
#include "question_box/x11/box.h"
#include "question_box/x11/libraries/libraries.h"
#include "question_box/x11/window/window.h"

#include <cmath>

namespace questionbox {

namespace {

// Enough corners that the largest icon's edge stays within a tenth of a
// pixel of the circle.
constexpr int edgePoints = 64;
constexpr double pi = 3.14159265358979323846;

// The window as Render's destination, made when first drawn in. Solid
// fills came with Render 0.10.
bool havePicture(Box& box)
{
    if (box.picture != None) {
        return true;
    }
    int eventBase = 0;
    int errorBase = 0;
    int major = 0;
    int minor = 0;
    if (xrender().XRenderQueryExtension(box.display, &eventBase, &errorBase) == False ||
        xrender().XRenderQueryVersion(box.display, &major, &minor) == 0 || major * 100 + minor < 10) {
        return false;
    }
    XRenderPictFormat* format = xrender().XRenderFindVisualFormat(box.display, box.visual);
    if (format == nullptr) {
        return false;
    }
    box.picture = xrender().XRenderCreatePicture(box.display, box.window, format, 0, nullptr);
    return box.picture != None;
}

}  // namespace

void fillSmoothDisc(Box& box, const BoxRect& bounds, Colour colour)
{
    if (!havePicture(box)) {
        XSetForeground(box.display, box.gc, box.colours[colourIndex(colour)].pixel);
        XFillArc(box.display, box.window, box.gc, bounds.x, bounds.y, static_cast<unsigned>(bounds.width),
                 static_cast<unsigned>(bounds.height), 0, 360 * 64);
        return;
    }
    const double radiusX = bounds.width / 2.0;
    const double radiusY = bounds.height / 2.0;
    const double centreX = bounds.x + radiusX;
    const double centreY = bounds.y + radiusY;
    // The centre, then the edge all round and back to its first point.
    XPointFixed fan[edgePoints + 2];
    fan[0] = {XDoubleToFixed(centreX), XDoubleToFixed(centreY)};
    const double step = 2.0 * pi / edgePoints;
    for (int i = 0; i <= edgePoints; ++i) {
        fan[i + 1] = {XDoubleToFixed(centreX + radiusX * std::cos(i * step)),
                      XDoubleToFixed(centreY + radiusY * std::sin(i * step))};
    }
    const Picture fill = xrender().XRenderCreateSolidFill(box.display, &box.colours[colourIndex(colour)].color);
    xrender().XRenderCompositeTriFan(box.display, PictOpOver, fill, box.picture,
                                     xrender().XRenderFindStandardFormat(box.display, PictStandardA8), 0, 0, fan,
                                     edgePoints + 2);
    xrender().XRenderFreePicture(box.display, fill);
}

void releaseSmoothDrawing(Box& box)
{
    if (box.picture != None) {
        xrender().XRenderFreePicture(box.display, box.picture);
        box.picture = None;
    }
}

}  // namespace questionbox
