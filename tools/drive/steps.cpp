// The steps most runs of the program take, in terms of what it shows.
#include "steps.h"

#include <functional>

#include "facts.h"
#include "wait.h"
#include "window_tree.h"

namespace {

std::string waitForTriangleIn(Display* screen, std::chrono::milliseconds timeout, const std::function<Rect()>& area)
{
    std::string problem;
    waitFor(screen, timeout, [&] { return (problem = triangleProblem(Capture(screen, area()))).empty(); });
    return problem;
}

}  // namespace

Window findQuestion(Display* display)
{
    return findWindow(display, facts::caption);
}

bool waitForQuestion(Display* display, std::chrono::milliseconds timeout, QuestionButtons& box)
{
    // The box draws itself once mapped, and its ring once the focus it
    // takes or is given has come. With no window manager it takes the
    // keyboard before it draws itself. A window manager gives it the
    // keyboard only after mapping it, so the box may be drawn without it
    // for a while, and a key typed then goes to no one: under one the ring
    // is waited for.
    const bool managed = supportingWmCheck(display) != None;
    return waitFor(display, timeout, [&] {
        const Window w = findQuestion(display);
        return w != None && findQuestionButtons(display, w, box) &&
               (box.ringOnYes || box.ringOnNo || (!managed && focusedWindow(display) != w));
    });
}

Window waitForPictureWindow(Display* display, std::chrono::milliseconds timeout)
{
    Window window = None;
    waitFor(display, timeout, [&] { return (window = findWindow(display, facts::windowTitle)) != None; });
    return window;
}

std::string waitForTriangle(Display* display, Window window, std::chrono::milliseconds timeout, Display* screen)
{
    return waitForTriangleIn(screen != nullptr ? screen : display, timeout,
                             [&] { return geometryOnRoot(display, window); });
}

std::string waitForTriangle(Display* display, const Rect& area, std::chrono::milliseconds timeout)
{
    return waitForTriangleIn(display, timeout, [&] { return area; });
}
