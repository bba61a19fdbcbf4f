// The triangle's probes: where its corners, edges and centre fall, and the colours there.
#include <cmath>
#include <functional>
#include <sstream>

#include "pixels.h"

namespace {

struct Point {
    double x, y;
};

// The eye is 5 units from the triangle's plane with a 45 degree vertical
// field of view and the window's aspect.
Point project(Point p, int width, int height)
{
    const double halfHeight = 5.0 * std::tan(22.5 * M_PI / 180.0);
    const double aspect = static_cast<double>(width) / height;
    const double ndcX = p.x / (halfHeight * aspect);
    const double ndcY = p.y / halfHeight;
    return {(ndcX + 1.0) / 2.0 * width, (1.0 - ndcY) / 2.0 * height};
}

std::string describe(const std::string& what, Point at, Rgb seen)
{
    std::ostringstream text;
    text << what << " at (" << static_cast<int>(at.x) << ", " << static_cast<int>(at.y) << ") is (" << seen.r << ", "
         << seen.g << ", " << seen.b << ")";
    return text.str();
}

bool black(Rgb c)
{
    return c.r <= 8 && c.g <= 8 && c.b <= 8;
}

}  // namespace

std::string triangleProblem(const Capture& picture)
{
    // Every probe below passes over a picture with no pixels at all.
    if (picture.empty()) {
        return "nothing captured";
    }
    const int w = picture.area().width;
    const int h = picture.area().height;
    const Point corners[3] = {{-1.5, -1.0}, {1.5, -1.0}, {0.0, 1.0}};
    const Point centre = {0.0, -1.0 / 3.0};
    const char* const colourNames[3] = {"red", "green", "blue"};
    auto lerp = [](Point a, Point b, double t) { return Point{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)}; };

    // Probes that fall outside a narrow picture are left out: the
    // projection clips the triangle there.
    std::string problem;
    auto check = [&](const std::string& what, Point inPlane, const std::function<bool(Rgb)>& expected) {
        const Point p = project(inPlane, w, h);
        const Rgb seen = picture.at(static_cast<int>(p.x), static_cast<int>(p.y));
        if (problem.empty() && seen.r >= 0 && !expected(seen)) {
            problem = describe(what, p, seen);
        }
    };
    for (int i = 0; i < 3; ++i) {
        check(std::string("near the ") + colourNames[i] + " corner", lerp(centre, corners[i], 0.8), [i](Rgb c) {
            const int channels[3] = {c.r, c.g, c.b};
            for (int k = 0; k < 3; ++k) {
                if ((k == i) != (channels[k] >= 170) || (k != i && channels[k] > 60)) {
                    return false;
                }
            }
            return true;
        });
        check(std::string("beyond the ") + colourNames[i] + " corner", lerp(centre, corners[i], 1.15), black);
        // Either side of each edge's middle, which shows the slope of the sides.
        const Point middle = lerp(corners[i], corners[(i + 1) % 3], 0.5);
        const Point opposite = corners[(i + 2) % 3];
        check("inside an edge", lerp(middle, opposite, 0.2), [](Rgb c) { return !black(c); });
        check("outside an edge", lerp(middle, opposite, -0.2), black);
    }
    check("the centre", centre,
          [](Rgb c) { return c.r >= 55 && c.r <= 115 && c.g >= 55 && c.g <= 115 && c.b >= 55 && c.b <= 115; });
    if (problem.empty()) {
        for (Point p : {Point{1, 1}, Point{w - 2.0, 1}, Point{1, h - 2.0}, Point{w - 2.0, h - 2.0}}) {
            const Rgb seen = picture.at(static_cast<int>(p.x), static_cast<int>(p.y));
            if (!black(seen)) {
                return describe("the background", p, seen);
            }
        }
    }
    return problem;
}
