// The question box's drawing: its icon, its lines of text and its buttons, as its state says.
#include "question_box/x11/box.h"
#include "question_box/x11/desktop/desktop.h"
#include "question_box/x11/libraries/libraries.h"
#include "question_box/x11/text/text.h"
#include "question_box/x11/window/window.h"

#include <algorithm>
#include <cstddef>

namespace questionbox {

namespace {

// The baseline is the y that both font kinds draw from, and line.length bounds the text, so it
// needs no terminating null. The core path leaves its font and colour in box.gc, which is why the
// code here sets the foreground again before its own fills.
void drawText(Box& box, const BoxFont& font, Colour colour, int x, int baseline, const TextLine& line)
{
    if (font.xft != nullptr) {
        xft().XftDrawStringUtf8(box.draw, &box.colours[colourIndex(colour)], font.xft, x, baseline,
                                reinterpret_cast<const FcChar8*>(line.text), line.length);
        return;
    }
    XSetFont(box.display, box.gc, font.core->fid);
    XSetForeground(box.display, box.gc, box.colours[colourIndex(colour)].pixel);
    XDrawString(box.display, box.window, box.gc, x, baseline, line.text, line.length);
}

// A frame of the given width along the inside of r.
void frameInside(Box& box, const BoxRect& r, int width, Colour colour)
{
    // Four filled strips keep the frame within r: for r at 10,10 sized 80 by 30 and a width of 2,
    // the bottom strip starts at y 38 and the right one at x 88. They overlap at the corners,
    // harmlessly, being one colour.
    XSetForeground(box.display, box.gc, box.colours[colourIndex(colour)].pixel);
    const auto fill = [&box](int x, int y, int w, int h) {
        XFillRectangle(box.display, box.window, box.gc, x, y, static_cast<unsigned>(w), static_cast<unsigned>(h));
    };
    fill(r.x, r.y, r.width, width);
    fill(r.x, r.y + r.height - width, r.width, width);
    fill(r.x, r.y, width, r.height);
    fill(r.x + r.width - width, r.y, width, r.height);
}

void drawIcon(Box& box)
{
    const BoxRect& icon = box.layout.icon;
    fillSmoothDisc(box, icon, Colour::iconDisc);

    const BoxFont& mark = isOpen(box.markFont) ? box.markFont : box.textFont;
    const TextLine questionMark{"?", 1};
    const int x = icon.x + (icon.width - textWidth(box.display, mark, questionMark)) / 2;
    // Centres the font's full height, then steps down to the baseline: an icon at y 20, 40 high,
    // with ascent 15 and descent 5 gives 20 + 10 + 15 = 45.
    const int baseline = icon.y + (icon.height - ascent(mark) - descent(mark)) / 2 + ascent(mark);
    drawText(box, mark, Colour::iconMark, x, baseline, questionMark);
}

// Paints from the back forwards, face, frames, label, underline, since each covers what lies under
// it.
void drawButton(Box& box, int button)
{
    const BoxRect& r = box.layout.buttons[button];
    // Both must hold: the button in pressed is drawn raised again while pointerIn is false.
    const bool sunken = box.pressed == button && box.pointerIn;
    XSetForeground(box.display, box.gc,
                   box.colours[colourIndex(sunken ? Colour::buttonPressed : Colour::buttonFace)].pixel);
    XFillRectangle(box.display, box.window, box.gc, r.x, r.y, static_cast<unsigned>(r.width),
                   static_cast<unsigned>(r.height));
    // The border, then a line of the face, then the ring, each as wide as
    // the scale makes it.
    const int border = scaled(box, 1);
    frameInside(box, r, border, Colour::buttonBorder);
    if (box.focused == button && box.hasKeyboard) {
        const int inset = border + scaled(box, 1);
        frameInside(box, {r.x + inset, r.y + inset, r.width - 2 * inset, r.height - 2 * inset}, scaled(box, 2),
                    Colour::focusRing);
    }

    const DrawnLabel& drawn = box.layout.labels[static_cast<std::size_t>(button)];
    const TextLine label{drawn.visual.data(), static_cast<int>(drawn.visual.size())};
    const BoxFont font = labelFont(box.labels, box.textFont);
    // The underline is placed from x and baseline, so it moves with the label.
    const int shift = sunken ? 1 : 0;
    const int x = r.x + (r.width - textWidth(box.display, font, label)) / 2 + shift;
    const int baseline = r.y + (r.height - ascent(font) - descent(font)) / 2 + ascent(font) + shift;
    drawText(box, font, Colour::foreground, x, baseline, label);

    // The letter that answers, underlined, where the label still shows it.
    if (drawn.mnemonicLength == 0) {
        return;
    }
    // mnemonicStart and mnemonicLength count bytes of the visual text: in はい(Y), shown whole, the
    // Y starts at 7, after two three-byte letters and the bracket.
    const int underlineX = x + textWidth(box.display, font, {label.text, drawn.mnemonicStart});
    const int underlineWidth = textWidth(box.display, font, {label.text + drawn.mnemonicStart, drawn.mnemonicLength});
    XSetForeground(box.display, box.gc, box.colours[colourIndex(Colour::foreground)].pixel);
    XFillRectangle(box.display, box.window, box.gc, underlineX, baseline + 1, static_cast<unsigned>(underlineWidth),
                   static_cast<unsigned>(std::max(1, box.layout.lineHeight / 16)));
}

}  // namespace

void drawBox(Box& box)
{
    // Lines of text paint no background of their own, so old ones must go first; the clear uses
    // the window's background pixel, which recolour keeps in step with the scheme.
    XClearWindow(box.display, box.window);
    drawIcon(box);
    const BoxLayout& layout = box.layout;
    for (int i = 0; i < layout.lineCount; ++i) {
        const TextLine& line = layout.lines[i];
        const int x = layout.mirrored ? layout.textX + layout.textWidth - textWidth(box.display, box.textFont, line)
                                      : layout.textX;
        drawText(box, box.textFont, Colour::foreground, x, layout.textBaseline + i * layout.lineHeight, line);
    }
    for (int button = 0; button < buttonCount; ++button) {
        drawButton(box, button);
    }
    // Xlib buffers requests, so without this the drawing could wait for a later call to send it.
    XFlush(box.display);
}

}  // namespace questionbox
