// The question box's window-manager hints: its title, class, size and place, kind, and whose process it is.
#include "platform/x11/window_class.h"
#include "question_box/x11/box.h"
#include "question_box/x11/window/window.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <cstring>

namespace questionbox {

namespace {

// The atoms the hints name, interned in one request.
enum AtomName {
    netWmName,
    utf8String,
    netWmWindowType,
    netWmWindowTypeDialog,
    netWmPid,
    motifWmHints,
    wmProtocols,
    wmDeleteWindow,
    atomCount
};

constexpr const char* atomNames[atomCount] = {
    "_NET_WM_NAME", "UTF8_STRING",     "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_DIALOG",
    "_NET_WM_PID",  "_MOTIF_WM_HINTS", "WM_PROTOCOLS",        "WM_DELETE_WINDOW",
};

struct Dialog {
    Display* display;
    Window window;
    Atom atoms[atomCount];
};

void describeTitle(const Dialog& dialog, const char* caption)
{
    XStoreName(dialog.display, dialog.window, caption);
    XChangeProperty(dialog.display, dialog.window, dialog.atoms[netWmName], dialog.atoms[utf8String], 8,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(caption),
                    static_cast<int>(std::strlen(caption)));
}

// A fixed size, and the centred position as the program's own request.
// Centre gravity has the window manager centre the frame where the window
// would be, instead of putting the window there and the frame around it,
// lower by the title bar.
void describePlace(const Dialog& dialog, const BoxRect& place)
{
    XSizeHints sizeHints{};
    sizeHints.flags = USPosition | PPosition | PMinSize | PMaxSize | PWinGravity;
    sizeHints.win_gravity = CenterGravity;
    sizeHints.x = place.x;
    sizeHints.y = place.y;
    sizeHints.min_width = sizeHints.max_width = place.width;
    sizeHints.min_height = sizeHints.max_height = place.height;
    XSetWMNormalHints(dialog.display, dialog.window, &sizeHints);
}

// A fixed dialog in the Motif hints that many window managers read: it can
// be moved and closed, and offers no resizing, minimising or maximising.
void describeFixedDialog(const Dialog& dialog)
{
    constexpr long functionsField = 1L << 0;
    constexpr long decorationsField = 1L << 1;
    constexpr long functionMove = 1L << 2;
    constexpr long functionClose = 1L << 5;
    constexpr long decorBorder = 1L << 1;
    constexpr long decorTitle = 1L << 3;
    constexpr long decorMenu = 1L << 4;
    const long hints[5] = {functionsField | decorationsField, functionMove | functionClose,
                           decorBorder | decorTitle | decorMenu, 0, 0};
    const Atom atom = dialog.atoms[motifWmHints];
    XChangeProperty(dialog.display, dialog.window, atom, atom, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(hints), 5);
}

// What a window manager's "force quit" needs to find the process: the host
// it runs on and its process id.
void describeProcess(const Dialog& dialog)
{
    char host[256] = {};
    if (gethostname(host, sizeof host - 1) == 0) {
        char* hosts[] = {host};
        XTextProperty machine{};
        if (XStringListToTextProperty(hosts, 1, &machine) != 0) {
            XSetWMClientMachine(dialog.display, dialog.window, &machine);
            XFree(machine.value);
        }
    }
    const long pid = getpid();
    XChangeProperty(dialog.display, dialog.window, dialog.atoms[netWmPid], XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pid), 1);
}

}  // namespace

CloseRequest describeDialog(Display* display, Window window, const char* caption, const BoxRect& place)
{
    Dialog dialog{display, window, {}};
    XInternAtoms(display, const_cast<char**>(atomNames), atomCount, False, dialog.atoms);

    describeTitle(dialog, caption);
    setProgramClass(display, window);

    XWMHints wmHints{};
    wmHints.flags = InputHint | StateHint;
    wmHints.input = True;
    wmHints.initial_state = NormalState;
    XSetWMHints(display, window, &wmHints);

    describePlace(dialog, place);
    // It stays in front by being a dialog, raised when mapped. The "above"
    // state would do no better, and some window managers then withhold the
    // keyboard from it when they take over from another.
    XChangeProperty(display, window, dialog.atoms[netWmWindowType], XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&dialog.atoms[netWmWindowTypeDialog]), 1);
    describeFixedDialog(dialog);
    describeProcess(dialog);
    XSetWMProtocols(display, window, &dialog.atoms[wmDeleteWindow], 1);
    return {dialog.atoms[wmProtocols], dialog.atoms[wmDeleteWindow]};
}

void describeNewPlace(Display* display, Window window, const BoxRect& place)
{
    describePlace({display, window, {}}, place);
}

}  // namespace questionbox
