// Which words the buttons show, in which font, and in what order.
#include "question_box/x11/box.h"
#include "question_box/x11/libraries/libraries.h"
#include "question_box/x11/text/text.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace questionbox {

namespace {

struct VisualText {
    std::u32string characters;  // left to right as drawn, Arabic letters in their joining forms
    int mnemonic = -1;          // the index that the marked logical character went to, or -1
    bool rightToLeft = false;   // the direction of the text's first strong character
};

std::vector<FriBidiChar> fribidiText(const std::u32string& text)
{
    return {text.begin(), text.end()};
}

// One line of logical text as the Unicode bidirectional algorithm orders
// it, with Arabic shaped into presentation forms and lam-alef ligatures,
// through FriBidi.
VisualText visualText(const std::u32string& logical, int mnemonic)
{
    const auto length = static_cast<FriBidiStrIndex>(logical.size());
    const std::vector<FriBidiChar> input = fribidiText(logical);
    std::vector<FriBidiChar> visual(logical.size());
    std::vector<FriBidiStrIndex> logicalToVisual(logical.size());
    FriBidiParType direction = FRIBIDI_PAR_ON;  // from the first strong character
    VisualText result;
    if (logical.empty() || fribidi().fribidi_log2vis(input.data(), length, &direction, visual.data(),
                                                     logicalToVisual.data(), nullptr, nullptr) == 0) {
        result.characters = logical;
        result.mnemonic = mnemonic;
        return result;
    }
    result.rightToLeft = FRIBIDI_IS_RTL(direction);

    // A ligature takes the place of one of its letters and leaves a filler
    // in the other's; a mark on either goes to the ligature.
    int marked = -1;
    if (mnemonic >= 0 && mnemonic < length) {
        marked = logicalToVisual[static_cast<std::size_t>(mnemonic)];
        for (const int neighbour : {mnemonic + 1, mnemonic - 1}) {
            if (visual[static_cast<std::size_t>(marked)] != FRIBIDI_CHAR_FILL) {
                break;
            }
            if (neighbour >= 0 && neighbour < length) {
                marked = logicalToVisual[static_cast<std::size_t>(neighbour)];
            }
        }
    }
    for (std::size_t i = 0; i < visual.size(); ++i) {
        if (static_cast<int>(i) == marked) {
            result.mnemonic = static_cast<int>(result.characters.size());
        }
        if (visual[i] != FRIBIDI_CHAR_FILL) {
            result.characters += static_cast<char32_t>(visual[i]);
        }
    }
    return result;
}

std::string utf8(const std::u32string& text)
{
    // Up to four bytes a character, and the terminating null.
    std::vector<char> encoded(4 * text.size() + 1);
    const FriBidiStrIndex length = fribidi().fribidi_unicode_to_charset(
        FRIBIDI_CHAR_SET_UTF8, fribidiText(text).data(), static_cast<FriBidiStrIndex>(text.size()), encoded.data());
    return {encoded.data(), static_cast<std::size_t>(length)};
}

bool drawable(Display* display, const BoxFont& font, const std::u32string& text)
{
    if (font.xft == nullptr) {
        return std::all_of(text.begin(), text.end(), [](char32_t c) { return c < 0x80; });
    }
    return std::all_of(text.begin(), text.end(),
                       [&](char32_t c) { return xft().XftCharExists(display, font.xft, c) == True; });
}

// The sans font at the text font's size that fontconfig finds for the
// characters, as toolkits fall back for letters their font lacks.
XftFont* fontFor(Display* display, int screen, const BoxFont& textFont, const std::u32string& characters)
{
    double pixels = 0.0;
    if (textFont.xft == nullptr ||
        xft().FcPatternGetDouble(textFont.xft->pattern, FC_PIXEL_SIZE, 0, &pixels) != FcResultMatch) {
        return nullptr;
    }
    FcPattern* pattern = xft().FcPatternCreate();
    xft().FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans"));
    xft().FcPatternAddDouble(pattern, FC_PIXEL_SIZE, pixels);
    FcCharSet* charset = xft().FcCharSetCreate();
    for (const char32_t c : characters) {
        xft().FcCharSetAddChar(charset, c);
    }
    xft().FcPatternAddCharSet(pattern, FC_CHARSET, charset);
    xft().FcCharSetDestroy(charset);
    FcResult result = FcResultNoMatch;
    FcPattern* match = xft().XftFontMatch(display, screen, pattern, &result);
    xft().FcPatternDestroy(pattern);
    XftFont* font = match != nullptr ? xft().XftFontOpenPattern(display, match) : nullptr;
    if (font == nullptr && match != nullptr) {
        xft().FcPatternDestroy(match);
    }
    return font;
}

DrawnLabel drawnLabel(const ButtonLabel& label, const VisualText& visual)
{
    DrawnLabel drawn;
    drawn.name = utf8(label.text);
    drawn.visual = utf8(visual.characters);
    if (visual.mnemonic >= 0) {
        const auto at = static_cast<std::size_t>(visual.mnemonic);
        drawn.mnemonicStart = static_cast<int>(utf8(visual.characters.substr(0, at)).size());
        drawn.mnemonicLength = static_cast<int>(utf8(visual.characters.substr(at, 1)).size());
    }
    return drawn;
}

}  // namespace

void openLabels(Display* display, int screen, const BoxFont& textFont, BoxLabels& labels)
{
    openLanguage(labels.language);
    ButtonLabel label[buttonCount];
    VisualText visual[buttonCount];
    std::u32string drawn;  // every character the labels are drawn with
    for (int button = 0; button < buttonCount; ++button) {
        label[button] = languageLabel(labels.language, button, true);
        visual[button] = visualText(label[button].text, label[button].mnemonic);
        drawn += visual[button].characters;
    }
    if (!drawable(display, textFont, drawn)) {
        labels.ownFont = fontFor(display, screen, textFont, drawn);
        if (labels.ownFont != nullptr && !drawable(display, BoxFont{labels.ownFont, nullptr}, drawn)) {
            xft().XftFontClose(display, labels.ownFont);
            labels.ownFont = nullptr;
        }
        if (labels.ownFont == nullptr) {
            for (int button = 0; button < buttonCount; ++button) {
                label[button] = languageLabel(labels.language, button, false);
                visual[button] = visualText(label[button].text, label[button].mnemonic);
            }
        }
    }
    for (std::size_t button = 0; button < buttonCount; ++button) {
        labels.buttons[button] = drawnLabel(label[button], visual[button]);
    }
    // The box reads the way its first button does.
    labels.rightToLeft = visual[yesButton].rightToLeft;
}

void closeLabels(Display* display, BoxLabels& labels)
{
    if (labels.ownFont != nullptr) {
        xft().XftFontClose(display, labels.ownFont);
    }
    closeLanguage(labels.language);
    labels = BoxLabels{};
}

const char* buttonLabel(const Box& box, int button)
{
    return box.labels.buttons[static_cast<std::size_t>(button)].name.c_str();
}

BoxFont labelFont(const BoxLabels& labels, const BoxFont& textFont)
{
    return labels.ownFont != nullptr ? BoxFont{labels.ownFont, nullptr} : textFont;
}

DrawnLabel fittedLabel(Display* display, const BoxFont& font, const DrawnLabel& label, int width, bool rightToLeft)
{
    const std::string& visual = label.visual;
    const auto widthOf = [&](const std::string& text) {
        return textWidth(display, font, {text.data(), static_cast<int>(text.size())});
    };
    if (widthOf(visual) <= width) {
        return label;
    }
    const std::string ellipsis =
        font.xft == nullptr || xft().XftCharExists(display, font.xft, 0x2026) == False ? "..." : "\u2026";
    // The places between characters: UTF-8 continues one with bytes 10xxxxxx.
    std::vector<std::size_t> cuts;
    for (std::size_t i = 0; i <= visual.size(); ++i) {
        if (i == visual.size() || (static_cast<unsigned char>(visual[i]) & 0xc0) != 0x80) {
            cuts.push_back(i);
        }
    }
    // With the first `kept` characters of the words in reading order.
    const auto shortened = [&](std::size_t kept) {
        return rightToLeft ? ellipsis + visual.substr(cuts[cuts.size() - 1 - kept])
                           : visual.substr(0, cuts[kept]) + ellipsis;
    };
    // The most characters that fit, found by halving, as a word may be long.
    std::size_t fit = 0;
    std::size_t over = cuts.size() - 1;  // all of them do not fit
    while (over - fit > 1) {
        const std::size_t middle = fit + (over - fit) / 2;
        (widthOf(shortened(middle)) <= width ? fit : over) = middle;
    }
    DrawnLabel fitted;
    fitted.name = label.name;
    fitted.visual = shortened(fit);
    // The answering letter stays underlined where it is still shown.
    const int mnemonicEnd = label.mnemonicStart + label.mnemonicLength;
    if (rightToLeft) {
        const auto start = static_cast<int>(cuts[cuts.size() - 1 - fit]);
        if (label.mnemonicStart >= start) {
            fitted.mnemonicStart = label.mnemonicStart - start + static_cast<int>(ellipsis.size());
            fitted.mnemonicLength = label.mnemonicLength;
        }
    } else if (mnemonicEnd <= static_cast<int>(cuts[fit])) {
        fitted.mnemonicStart = label.mnemonicStart;
        fitted.mnemonicLength = label.mnemonicLength;
    }
    return fitted;
}

}  // namespace questionbox
