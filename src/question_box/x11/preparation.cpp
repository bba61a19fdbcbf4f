// The question box's preparation: all it needs before it is shown, made on a thread beside glutInit.
#include "question_box/question_box.h"

#include "question_box/x11/box.h"
#include "question_box/x11/desktop/desktop.h"
#include "question_box/x11/libraries/libraries.h"
#include "question_box/x11/preparation.h"
#include "question_box/x11/screen/screen.h"
#include "question_box/x11/text/text.h"
#include "question_box/x11/window/window.h"

#include <cstring>
#include <system_error>
#include <thread>
#include <utility>

namespace questionbox {

namespace {

// The thread that prepares the box, and what it made. On the heap, deleted
// only once joined, and never by exit(): glutInit may end the process while
// the thread still runs, and a joinable std::thread destroyed then would
// abort it, in place of the status freeglut chose.
struct EarlyStart {
    std::thread worker;
    PreparedBox prepared;
};

EarlyStart* early = nullptr;

// Xft renders a glyph and hands it to the server the first time it is
// measured, so measuring the labels and the mark here spares the first
// drawing that work.
void loadGlyphs(Box& box)
{
    const BoxFont font = labelFont(box.labels, box.textFont);
    for (const DrawnLabel& label : box.labels.buttons) {
        textWidth(box.display, font, {label.visual.data(), static_cast<int>(label.visual.size())});
    }
    if (isOpen(box.markFont)) {
        textWidth(box.display, box.markFont, {"?", 1});
    }
}

// A window manager takes the root's substructure redirect, so that it maps
// new windows itself.
bool windowManagerRuns(Box& box)
{
    XWindowAttributes root{};
    return XGetWindowAttributes(box.display, RootWindow(box.display, box.screen), &root) != 0 &&
           (root.all_event_masks & SubstructureRedirectMask) != 0;
}

// Everything here stays on the box's own connection, whose errors its scope
// takes; the server has answered every request before the scope ends.
PreparedBox prepare(const char* caption, const char* text)
{
    PreparedBox prepared;
    Box& box = prepared.box;
    box.caption = caption;
    box.text = text;
    if (const char* missing = loadBoxLibraries()) {
        prepared.failure = "cannot load";
        prepared.detail = missing;
        return prepared;
    }
    box.display = XOpenDisplay(nullptr);
    if (box.display == nullptr) {
        prepared.failure = "cannot open display";
        prepared.detail = XDisplayName(nullptr);
        return prepared;
    }
    XErrorScope errors(box.display);
    box.screen = DefaultScreen(box.display);
    box.visual = DefaultVisual(box.display, box.screen);
    box.colormap = DefaultColormap(box.display, box.screen);
    // The portal answers while the rest is made; only the colours wait for it.
    askPortal(box);
    watchScale(box);
    watchScreens(box);
    if (!openTextFont(box)) {
        prepared.failure = "no usable font";
    } else {
        openMarkFont(box);
        openLabels(box.display, box.screen, box.textFont, box.labels);
        box.monitor = dialogMonitor(box.display, box.screen);
        box.managed = windowManagerRuns(box);
        loadGlyphs(box);
        box.scheme = desktopScheme(box);
        if (!allocateColours(box)) {
            prepared.failure = "cannot allocate colours";
        } else if (!openWindow(box, errors)) {
            prepared.failure = "cannot create its window";
        } else {
            watchPortal(box);
        }
    }
    XSync(box.display, False);
    return prepared;
}

// Whether the box's window was made for this question.
bool madeFor(const Box& box, const char* caption, const char* text)
{
    return box.window != None && std::strcmp(box.caption, caption) == 0 && std::strcmp(box.text, text) == 0;
}

}  // namespace

PreparedBox takePreparedBox(const char* caption, const char* text)
{
    if (early == nullptr) {
        return prepare(caption, text);
    }
    early->worker.join();
    PreparedBox prepared = std::move(early->prepared);
    delete early;
    early = nullptr;
    Box& box = prepared.box;
    if (prepared.failure == nullptr && !madeFor(box, caption, text)) {
        XErrorScope errors(box.display);
        closeWindow(box);
        box.caption = caption;
        box.text = text;
        if (!openWindow(box, errors)) {
            prepared.failure = "cannot create its window";
        }
    }
    return prepared;
}

}  // namespace questionbox

void prepareQuestion(const char* caption, const char* text)
{
    XInitThreads();
    // Xlib's first XOpenDisplay installs the default error handler where none
    // is set yet. Set now, it cannot replace the handler that the box's error
    // scope installs on the other thread while glutInit opens its connection.
    XSetErrorHandler(nullptr);
    auto* start = new questionbox::EarlyStart;
    try {
        start->worker = std::thread([start, caption, text] { start->prepared = questionbox::prepare(caption, text); });
    } catch (const std::system_error&) {
        delete start;  // askYesNo() prepares the box itself
        return;
    }
    questionbox::early = start;
}
