// Ordering and shaping with FriBidi: the bidirectional algorithm, and Arabic's joined letter forms.
#include "question_box/x11/bidi.h"

#include "question_box/x11/box_libraries.h"

#include <vector>

namespace {

std::vector<FriBidiChar> fribidiText(const std::u32string& text)
{
    return {text.begin(), text.end()};
}

}  // namespace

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
