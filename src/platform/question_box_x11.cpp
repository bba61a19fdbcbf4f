// The Yes/No question on X11: a small modal dialog drawn with Xlib and Xft.
#include "platform/platform.h"

#include "platform/box_x11.h"
#include "question_box/x11/key_answers.h"

#include <X11/Xft/Xft.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

enum Colour {
    background,
    foreground,
    buttonFace,
    buttonPressed,
    buttonBorder,
    focusRing,
    iconDisc,
    iconMark,
    colourCount
};

// As 0xRRGGBB values: on a true-colour screen Xft makes their pixels without
// asking the server, where named colours cost a round trip each.
constexpr unsigned long colourValues[colourCount] = {
    0xefefef, 0x202020, 0xfafafa, 0xd0d0d0, 0x8a8a8a, 0x3465a4, 0x3465a4, 0xffffff,
};

struct Box {
    Display* display = nullptr;
    int screen = 0;
    Window window = None;
    GC gc = nullptr;
    Colormap colormap = None;
    Visual* visual = nullptr;
    BoxFont textFont;
    BoxFont markFont;  // the larger "?" of the icon
    BoxLabels labels;
    XftDraw* draw = nullptr;
    XftColor colours[colourCount]{};
    int coloursAllocated = 0;
    BoxRect monitor{};
    BoxLayout layout;
    int windowWidth = 0;  // the size the content is laid out in the middle of
    int windowHeight = 0;
    Atom deleteWindow = None;  // what a window manager's close request names
    int focused = yesButton;
    int pressed = -1;        // the button the mouse went down on, or -1
    bool pointerIn = false;  // whether the pointer is still on that button
};

enum class Answer { pending, yes, no };

int ignoreXError(Display* /*display*/, XErrorEvent* /*event*/)
{
    // A protocol error (a window that a window manager destroyed under us, a
    // property it refused) must not end the program from inside a question.
    return 0;
}

double screenDpi(Display* display)
{
    const char* resource = XGetDefault(display, "Xft", "dpi");
    const double dpi = resource != nullptr ? std::strtod(resource, nullptr) : 0.0;
    return dpi > 0.0 ? dpi : 96.0;
}

void drawText(Box& box, const BoxFont& font, Colour colour, int x, int baseline, const char* text, int length)
{
    if (font.xft != nullptr) {
        XftDrawStringUtf8(box.draw, &box.colours[colour], font.xft, x, baseline, reinterpret_cast<const FcChar8*>(text),
                          length);
        return;
    }
    XSetFont(box.display, box.gc, font.core->fid);
    XSetForeground(box.display, box.gc, box.colours[colour].pixel);
    XDrawString(box.display, box.window, box.gc, x, baseline, text, length);
}

// Centred on the monitor, and moved onto it where it would stick out.
BoxRect placeOnMonitor(const Box& box)
{
    const BoxRect& m = box.monitor;
    const int width = box.layout.width;
    const int height = box.layout.height;
    const int x = std::max(m.x, std::min(m.x + (m.width - width) / 2, m.x + m.width - width));
    const int y = std::max(m.y, std::min(m.y + (m.height - height) / 2, m.y + m.height - height));
    return {x, y, width, height};
}

bool allocateColours(Box& box)
{
    for (; box.coloursAllocated < colourCount; ++box.coloursAllocated) {
        const unsigned long rgb = colourValues[box.coloursAllocated];
        const auto channel = [rgb](int shift) { return static_cast<unsigned short>(((rgb >> shift) & 0xff) * 0x101); };
        const XRenderColor value{channel(16), channel(8), channel(0), 0xffff};
        if (XftColorAllocValue(box.display, box.visual, box.colormap, &value, &box.colours[box.coloursAllocated]) ==
            False) {
            return false;
        }
    }
    return true;
}

// Opens everything the box needs; on failure says why and leaves what was
// opened for closeBox().
bool openBox(Box& box, const char* caption, const char* text)
{
    box.display = XOpenDisplay(nullptr);
    if (box.display == nullptr) {
        std::fprintf(stderr, "vantrelle: cannot show the question \"%s\": cannot open display \"%s\"\n", caption,
                     XDisplayName(nullptr));
        return false;
    }
    box.screen = DefaultScreen(box.display);
    box.visual = DefaultVisual(box.display, box.screen);
    box.colormap = DefaultColormap(box.display, box.screen);

    const int textPixels = static_cast<int>(std::lround(13.0 * screenDpi(box.display) / 96.0));
    box.textFont = openFont(box.display, box.screen, "sans-10", textPixels);
    if (!isOpen(box.textFont)) {
        std::fprintf(stderr, "vantrelle: cannot show the question \"%s\": no usable font\n", caption);
        return false;
    }
    if (!allocateColours(box)) {
        std::fprintf(stderr, "vantrelle: cannot show the question \"%s\": cannot allocate colours\n", caption);
        return false;
    }
    // Half a line each side leaves room for a window manager's frame.
    box.monitor = dialogMonitor(box.display, box.screen);
    const int line = ascent(box.textFont) + descent(box.textFont);
    openLabels(box.display, box.screen, box.textFont, box.labels);
    box.layout = layOut(box.display, box.textFont, text, box.monitor.width - line, box.labels);
    box.windowWidth = box.layout.width;
    box.windowHeight = box.layout.height;

    XSetWindowAttributes attributes{};
    attributes.background_pixel = box.colours[background].pixel;
    attributes.event_mask =
        ExposureMask | KeyPressMask | ButtonPressMask | ButtonReleaseMask | ButtonMotionMask | StructureNotifyMask;
    const BoxRect place = placeOnMonitor(box);
    box.window = XCreateWindow(box.display, RootWindow(box.display, box.screen), place.x, place.y,
                               static_cast<unsigned>(place.width), static_cast<unsigned>(place.height), 0,
                               CopyFromParent, InputOutput, CopyFromParent, CWBackPixel | CWEventMask, &attributes);
    box.deleteWindow = describeDialog(box.display, box.window, caption, place);
    box.gc = XCreateGC(box.display, box.window, 0, nullptr);
    if (box.textFont.xft != nullptr) {
        box.draw = XftDrawCreate(box.display, box.window, box.visual, box.colormap);
    }
    return true;
}

// The larger, bold "?" of the icon. Its font is wanted only for the first
// drawing, so it is opened once the box is on its way to the screen.
void openMarkFont(Box& box)
{
    if (box.textFont.xft == nullptr) {
        return;
    }
    char markName[64];
    std::snprintf(markName, sizeof markName, "sans:bold:pixelsize=%d", box.layout.icon.height * 3 / 4);
    box.markFont.xft = XftFontOpenName(box.display, box.screen, markName);
}

void closeBox(Box& box)
{
    if (box.display == nullptr) {
        return;
    }
    if (box.draw != nullptr) {
        XftDrawDestroy(box.draw);
    }
    for (int i = 0; i < box.coloursAllocated; ++i) {
        XftColorFree(box.display, box.visual, box.colormap, &box.colours[i]);
    }
    closeLabels(box.display, box.labels);
    closeFont(box.display, box.markFont);
    closeFont(box.display, box.textFont);
    if (box.gc != nullptr) {
        XFreeGC(box.display, box.gc);
    }
    if (box.window != None) {
        XDestroyWindow(box.display, box.window);
    }
    XCloseDisplay(box.display);
    box = Box{};
}

void drawIcon(Box& box)
{
    const BoxRect& icon = box.layout.icon;
    XSetForeground(box.display, box.gc, box.colours[iconDisc].pixel);
    XFillArc(box.display, box.window, box.gc, icon.x, icon.y, static_cast<unsigned>(icon.width),
             static_cast<unsigned>(icon.height), 0, 360 * 64);

    const BoxFont& mark = isOpen(box.markFont) ? box.markFont : box.textFont;
    const int x = icon.x + (icon.width - textWidth(box.display, mark, "?", 1)) / 2;
    const int baseline = icon.y + (icon.height - ascent(mark) - descent(mark)) / 2 + ascent(mark);
    drawText(box, mark, iconMark, x, baseline, "?", 1);
}

void drawButton(Box& box, int button)
{
    const BoxRect& r = box.layout.buttons[button];
    const bool sunken = box.pressed == button && box.pointerIn;
    XSetForeground(box.display, box.gc, box.colours[sunken ? buttonPressed : buttonFace].pixel);
    XFillRectangle(box.display, box.window, box.gc, r.x, r.y, static_cast<unsigned>(r.width),
                   static_cast<unsigned>(r.height));
    XSetForeground(box.display, box.gc, box.colours[buttonBorder].pixel);
    XDrawRectangle(box.display, box.window, box.gc, r.x, r.y, static_cast<unsigned>(r.width - 1),
                   static_cast<unsigned>(r.height - 1));
    if (box.focused == button) {
        XSetForeground(box.display, box.gc, box.colours[focusRing].pixel);
        XSetLineAttributes(box.display, box.gc, 2, LineSolid, CapButt, JoinMiter);
        XDrawRectangle(box.display, box.window, box.gc, r.x + 2, r.y + 2, static_cast<unsigned>(r.width - 5),
                       static_cast<unsigned>(r.height - 5));
        XSetLineAttributes(box.display, box.gc, 0, LineSolid, CapButt, JoinMiter);
    }

    const DrawnLabel& label = box.labels.buttons[static_cast<std::size_t>(button)];
    const char* visual = label.visual.data();
    const int length = static_cast<int>(label.visual.size());
    const BoxFont font = labelFont(box.labels, box.textFont);
    const int shift = sunken ? 1 : 0;
    const int x = r.x + (r.width - textWidth(box.display, font, visual, length)) / 2 + shift;
    const int baseline = r.y + (r.height - ascent(font) - descent(font)) / 2 + ascent(font) + shift;
    drawText(box, font, foreground, x, baseline, visual, length);

    // The answering letter, underlined.
    const int underlineX = x + textWidth(box.display, font, visual, label.mnemonicStart);
    const int underlineWidth = textWidth(box.display, font, visual + label.mnemonicStart, label.mnemonicLength);
    XSetForeground(box.display, box.gc, box.colours[foreground].pixel);
    XFillRectangle(box.display, box.window, box.gc, underlineX, baseline + 1, static_cast<unsigned>(underlineWidth),
                   static_cast<unsigned>(std::max(1, box.layout.lineHeight / 16)));
}

void drawBox(Box& box, const char* text)
{
    XClearWindow(box.display, box.window);
    drawIcon(box);
    const BoxLayout& layout = box.layout;
    for (int i = 0; i < layout.lineCount; ++i) {
        const char* line = text + layout.lines[i].start;
        const int length = layout.lines[i].length;
        const int x = layout.mirrored
                          ? layout.textX + layout.textWidth - textWidth(box.display, box.textFont, line, length)
                          : layout.textX;
        drawText(box, box.textFont, foreground, x, layout.textBaseline + i * layout.lineHeight, line, length);
    }
    for (int button = 0; button < buttonCount; ++button) {
        drawButton(box, button);
    }
    XFlush(box.display);
}

int buttonAt(const Box& box, int x, int y)
{
    for (int button = 0; button < buttonCount; ++button) {
        if (box.layout.buttons[button].contains(x, y)) {
            return button;
        }
    }
    return -1;
}

Answer answerFor(int button)
{
    return button == yesButton ? Answer::yes : Answer::no;
}

Answer onKeyPress(Box& box, XKeyEvent& event, bool& redraw)
{
    const int answered = buttonAnsweredByKey(box.labels.language, typedKeysym(box.display, event));
    if (answered >= 0) {
        return answerFor(answered);
    }
    switch (boxKeysym(box.display, event)) {
    case XK_Return:
    case XK_KP_Enter:
    case XK_space:
        return answerFor(box.focused);
    case XK_y:
        return Answer::yes;
    case XK_n:
    case XK_Escape:
        return Answer::no;
    case XK_Tab:
    case XK_ISO_Left_Tab:
    case XK_Left:
    case XK_Right:
    case XK_Up:
    case XK_Down:
        box.focused = box.focused == yesButton ? noButton : yesButton;
        redraw = true;
        return Answer::pending;
    default:
        return Answer::pending;
    }
}

// With no window manager nobody gives the box the keyboard, and the server's
// focus follows the pointer; a window left a child of the root is unmanaged.
// Where one manages the box, the keyboard is its to give.
void takeFocusIfUnmanaged(Box& box)
{
    Window root = None;
    Window parent = None;
    Window* children = nullptr;
    unsigned childCount = 0;
    if (XQueryTree(box.display, box.window, &root, &parent, &children, &childCount) != 0) {
        XFree(children);
        if (parent == root) {
            XSetInputFocus(box.display, box.window, RevertToParent, CurrentTime);
        }
    }
}

// Window managers that resize a fixed dialog all the same get the content in
// the middle of the new size, not in a corner of it. True when it moved.
bool keepContentInTheMiddle(Box& box, int width, int height)
{
    if (width == box.windowWidth && height == box.windowHeight) {
        return false;
    }
    shiftLayout(box.layout, (width - box.windowWidth) / 2, (height - box.windowHeight) / 2);
    box.windowWidth = width;
    box.windowHeight = height;
    return true;
}

Answer handle(Box& box, XEvent& event, const char* text)
{
    bool redraw = false;
    Answer answer = Answer::pending;
    switch (event.type) {
    case Expose:
        redraw = event.xexpose.count == 0;
        break;
    case MapNotify:
        takeFocusIfUnmanaged(box);
        break;
    case ConfigureNotify:
        redraw = keepContentInTheMiddle(box, event.xconfigure.width, event.xconfigure.height);
        break;
    case KeyPress:
        answer = onKeyPress(box, event.xkey, redraw);
        break;
    case ButtonPress:
        if (event.xbutton.button == Button1) {
            box.pressed = buttonAt(box, event.xbutton.x, event.xbutton.y);
            box.pointerIn = box.pressed >= 0;
            if (box.pressed >= 0) {
                box.focused = box.pressed;
            }
            redraw = true;
        }
        break;
    case MotionNotify:
        if (box.pressed >= 0) {
            const bool in = buttonAt(box, event.xmotion.x, event.xmotion.y) == box.pressed;
            redraw = in != box.pointerIn;
            box.pointerIn = in;
        }
        break;
    case ButtonRelease:
        if (event.xbutton.button == Button1 && box.pressed >= 0) {
            if (buttonAt(box, event.xbutton.x, event.xbutton.y) == box.pressed) {
                answer = answerFor(box.pressed);
            }
            box.pressed = -1;
            box.pointerIn = false;
            redraw = true;
        }
        break;
    case ClientMessage:
        if (static_cast<Atom>(event.xclient.data.l[0]) == box.deleteWindow) {
            answer = Answer::no;
        }
        break;
    case DestroyNotify:
        // Another client destroyed the box, so nobody can answer it. Closing
        // it then fails with BadWindow, which the error handler absorbs.
        answer = Answer::no;
        break;
    default:
        break;
    }
    if (redraw && answer == Answer::pending) {
        drawBox(box, text);
    }
    return answer;
}

}  // namespace

bool askYesNo(const char* caption, const char* text)
{
    XErrorHandler previousHandler = XSetErrorHandler(ignoreXError);
    Box box;
    Answer answer = Answer::no;
    if (openBox(box, caption, text)) {
        XMapRaised(box.display, box.window);
        XFlush(box.display);
        openMarkFont(box);  // while the server and window manager map the box
        answer = Answer::pending;
        while (answer == Answer::pending) {
            XEvent event;
            XNextEvent(box.display, &event);
            answer = handle(box, event, text);
        }
        XSync(box.display, False);
    }
    closeBox(box);
    XSetErrorHandler(previousHandler);
    return answer == Answer::yes;
}
