// The question box's layout: where its icon, text lines and buttons go.
#include "question_box/x11/box.h"
#include "question_box/x11/text/text.h"
#include "question_box/x11/window/window.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace questionbox {

namespace {

// Greedy wrapping at spaces: each line takes words while they fit. A word
// wider than the room gets a line of its own rather than being cut.
int wrap(Display* display, const BoxFont& font, const char* text, int room, TextLine* lines)
{
    const int end = static_cast<int>(std::strlen(text));
    int count = 0;
    int start = 0;
    while (start < end && count < maxTextLines) {
        int lineEnd = start;
        for (int next = start; next <= end; ++next) {
            if (next != end && text[next] != ' ') {
                continue;
            }
            if (lineEnd > start && textWidth(display, font, {text + start, next - start}) > room) {
                break;
            }
            lineEnd = next;
            if (next == end) {
                break;
            }
        }
        if (count == maxTextLines - 1) {
            lineEnd = end;  // whatever is left, so no word goes missing
        }
        lines[count++] = {text + start, lineEnd - start};
        start = lineEnd;
        while (start < end && text[start] == ' ') {
            ++start;
        }
    }
    return count;
}

void mirror(BoxRect& r, int width)
{
    r.x = width - r.x - r.width;
}

// Turns the layout the other way round, for languages written right to left,
// as desktop dialogs are: the icon goes to the right and the buttons to the
// left, in reading order from the right, so that Yes stands rightmost.
void mirrorLayout(BoxLayout& layout)
{
    mirror(layout.icon, layout.width);
    for (BoxRect& button : layout.buttons) {
        mirror(button, layout.width);
    }
    layout.textX = layout.width - layout.textX - layout.textWidth;
    layout.mirrored = true;
}

}  // namespace

BoxLayout layOut(Display* display, const BoxFont& font, const char* text, int maxWidth, const BoxLabels& labels)
{
    const int line = ascent(font) + descent(font);
    const int pad = line;
    BoxLayout layout;
    layout.lineHeight = line;

    layout.icon = {pad, pad, iconSide(font), iconSide(font)};
    layout.textX = layout.icon.x + layout.icon.width + pad;
    layout.lineCount = wrap(display, font, text, maxWidth - layout.textX - pad, layout.lines);
    int widest = 0;
    for (int i = 0; i < layout.lineCount; ++i) {
        widest = std::max(widest, textWidth(display, font, layout.lines[i]));
    }
    // Text as tall as the icon or less sits on its middle; more starts at its top.
    const int textHeight = layout.lineCount * line;
    const int textTop = layout.icon.y + std::max(0, (layout.icon.height - textHeight) / 2);
    layout.textBaseline = textTop + ascent(font);

    layout.textWidth = widest;
    const int gap = line / 2;
    // Each button as wide as its label needs, up to half the room; a label
    // wider than that is shortened.
    const int widestButton = std::max(4 * line, (maxWidth - 2 * pad - (buttonCount - 1) * gap) / buttonCount);
    const BoxFont drawnIn = labelFont(labels, font);
    int buttonWidth = 4 * line;
    for (std::size_t button = 0; button < buttonCount; ++button) {
        DrawnLabel& label = layout.labels[button];
        label = fittedLabel(display, drawnIn, labels.buttons[button], widestButton - 2 * line, labels.rightToLeft);
        const TextLine labelLine{label.visual.data(), static_cast<int>(label.visual.size())};
        buttonWidth = std::max(buttonWidth, textWidth(display, drawnIn, labelLine) + 2 * line);
    }
    const int buttonHeight = line + line * 3 / 4;

    const int contentWidth = layout.textX + widest + pad;
    const int buttonsWidth = buttonCount * buttonWidth + (buttonCount - 1) * gap;
    layout.width = std::max(contentWidth, pad + buttonsWidth + pad);
    const int buttonY = std::max(layout.icon.y + layout.icon.height, textTop + textHeight) + pad;
    layout.height = buttonY + buttonHeight + pad;

    // Right-aligned, Yes first, as desktop dialogs place them.
    int x = layout.width - pad - buttonsWidth;
    for (BoxRect& button : layout.buttons) {
        button = {x, buttonY, buttonWidth, buttonHeight};
        x += buttonWidth + gap;
    }
    if (labels.rightToLeft) {
        mirrorLayout(layout);
    }
    return layout;
}

void shiftLayout(BoxLayout& layout, int dx, int dy)
{
    layout.icon.x += dx;
    layout.icon.y += dy;
    layout.textX += dx;
    layout.textBaseline += dy;
    for (BoxRect& button : layout.buttons) {
        button.x += dx;
        button.y += dy;
    }
}

int buttonAt(const BoxLayout& layout, int x, int y)
{
    for (int button = 0; button < buttonCount; ++button) {
        if (layout.buttons[button].contains(x, y)) {
            return button;
        }
    }
    return -1;
}

}  // namespace questionbox
