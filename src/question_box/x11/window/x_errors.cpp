// What goes wrong for the question box: the scoped X error handler, and the one-line report of a box not shown.
#include "question_box/x11/box.h"
#include "question_box/x11/window/window.h"

#include <cstdio>
#include <mutex>

namespace questionbox {

namespace {

// Xlib has one error handler per process. The scopes alive share it and find
// their own connection in this list.
std::mutex scopesLock;
XErrorScope* scopes = nullptr;
XErrorHandler handlerBefore = nullptr;

}  // namespace

void reportFailure(const char* caption, const char* reason, const char* detail)
{
    if (detail != nullptr) {
        std::fprintf(stderr, "vantrelle: cannot show the question \"%s\": %s \"%s\"\n", caption, reason, detail);
    } else {
        std::fprintf(stderr, "vantrelle: cannot show the question \"%s\": %s\n", caption, reason);
    }
}

XErrorScope::XErrorScope(Display* display) : connection(display)
{
    const std::lock_guard<std::mutex> hold(scopesLock);
    if (scopes == nullptr) {
        handlerBefore = XSetErrorHandler(takeError);
    }
    next = scopes;
    scopes = this;
}

// The connection may be closed by now; its pointer is only compared.
XErrorScope::~XErrorScope()
{
    const std::lock_guard<std::mutex> hold(scopesLock);
    XErrorScope** link = &scopes;
    while (*link != this) {
        link = &(*link)->next;
    }
    *link = next;
    if (scopes == nullptr) {
        XSetErrorHandler(handlerBefore);
        handlerBefore = nullptr;
    }
}

bool XErrorScope::failedSince(unsigned long first)
{
    XSync(connection, False);
    const std::lock_guard<std::mutex> hold(scopesLock);
    return failed && lastFailed >= first;
}

int XErrorScope::takeError(Display* display, XErrorEvent* event)
{
    XErrorHandler passOn = nullptr;
    {
        const std::lock_guard<std::mutex> hold(scopesLock);
        for (XErrorScope* scope = scopes; scope != nullptr; scope = scope->next) {
            if (scope->connection == display) {
                scope->failed = true;
                scope->lastFailed = event->serial;
                return 0;
            }
        }
        passOn = handlerBefore;
    }
    return passOn != nullptr ? passOn(display, event) : 0;
}

}  // namespace questionbox
