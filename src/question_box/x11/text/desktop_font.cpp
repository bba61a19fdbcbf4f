// Reading a Pango font description, as the desktop's Gtk/FontName gives it, into families, style and size.
#include "question_box/x11/text/desktop_font.h"

#include <algorithm>
#include <cctype>
#include <iterator>

namespace questionbox {

namespace {

enum class Field { weight, slant, width, ignored };

struct StyleWord {
    const char* word;  // without its hyphens, in lower case
    Field field;
    int value;
};

// The style words Pango documents, by what they set. Fontconfig's widths
// round Pango's 62.5% to 63.
constexpr StyleWord styleWords[] = {
    {"thin", Field::weight, 100},
    {"ultralight", Field::weight, 200},
    {"extralight", Field::weight, 200},
    {"light", Field::weight, 300},
    {"semilight", Field::weight, 350},
    {"demilight", Field::weight, 350},
    {"book", Field::weight, 380},
    {"regular", Field::weight, 400},
    {"medium", Field::weight, 500},
    {"semibold", Field::weight, 600},
    {"demibold", Field::weight, 600},
    {"bold", Field::weight, 700},
    {"ultrabold", Field::weight, 800},
    {"extrabold", Field::weight, 800},
    {"heavy", Field::weight, 900},
    {"black", Field::weight, 900},
    {"ultrablack", Field::weight, 1000},
    {"extrablack", Field::weight, 1000},
    {"ultraheavy", Field::weight, 1000},
    {"roman", Field::slant, static_cast<int>(FontSlant::roman)},
    {"italic", Field::slant, static_cast<int>(FontSlant::italic)},
    {"oblique", Field::slant, static_cast<int>(FontSlant::oblique)},
    {"ultracondensed", Field::width, 50},
    {"extracondensed", Field::width, 63},
    {"condensed", Field::width, 75},
    {"semicondensed", Field::width, 87},
    {"semiexpanded", Field::width, 113},
    {"expanded", Field::width, 125},
    {"extraexpanded", Field::width, 150},
    {"ultraexpanded", Field::width, 200},
    // "Normal" stands for the normal of every field, which is the default.
    {"normal", Field::ignored, 0},
    {"smallcaps", Field::ignored, 0},
    {"allsmallcaps", Field::ignored, 0},
    {"petitecaps", Field::ignored, 0},
    {"allpetitecaps", Field::ignored, 0},
    {"unicase", Field::ignored, 0},
    {"titlecaps", Field::ignored, 0},
    {"notrotated", Field::ignored, 0},
    {"south", Field::ignored, 0},
    {"upsidedown", Field::ignored, 0},
    {"north", Field::ignored, 0},
    {"rotatedleft", Field::ignored, 0},
    {"east", Field::ignored, 0},
    {"rotatedright", Field::ignored, 0},
    {"west", Field::ignored, 0},
};

// Sizes beyond this are no desktop's font, and are left out.
constexpr double largestSize = 1000.0;

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

struct Word {
    std::size_t start;
    std::size_t end;
};

// The style word, compared without case and hyphens as Pango compares them;
// null for any other word.
const StyleWord* styleWord(const std::string& text, const Word& word)
{
    std::string folded;
    for (std::size_t i = word.start; i < word.end; ++i) {
        if (text[i] != '-') {
            folded += static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
        }
    }
    const auto* const found = std::find_if(std::begin(styleWords), std::end(styleWords),
                                           [&folded](const StyleWord& candidate) { return folded == candidate.word; });
    return found != std::end(styleWords) ? found : nullptr;
}

// A decimal number with a point, whatever the locale, maybe followed by
// "px"; false for any other word and for a size out of range.
bool readSize(const std::string& text, const Word& word, double& size, bool& pixels)
{
    std::size_t end = word.end;
    pixels = end - word.start > 2 && text.compare(end - 2, 2, "px") == 0;
    if (pixels) {
        end -= 2;
    }
    double value = 0.0;
    bool afterPoint = false;
    double worth = 0.1;  // of the next digit after the point
    bool digits = false;
    for (std::size_t i = word.start; i < end; ++i) {
        const char c = text[i];
        if (c == '.' && !afterPoint) {
            afterPoint = true;
        } else if (c >= '0' && c <= '9') {
            digits = true;
            if (!afterPoint) {
                value = value * 10.0 + (c - '0');
                if (value > largestSize) {
                    return false;
                }
            } else {
                value += (c - '0') * worth;
                worth /= 10.0;
            }
        } else {
            return false;
        }
    }
    // The fraction can carry a size just past the largest.
    if (!digits || value <= 0.0 || value > largestSize) {
        return false;
    }
    size = value;
    return true;
}

void applyStyle(const StyleWord& style, FontDescription& description)
{
    switch (style.field) {
    case Field::weight:
        description.weight = style.value;
        break;
    case Field::slant:
        description.slant = static_cast<FontSlant>(style.value);
        break;
    case Field::width:
        description.width = style.value;
        break;
    case Field::ignored:
        break;
    }
}

// The comma-separated names, without the spaces round them.
std::vector<std::string> familyList(const std::string& text, std::size_t end)
{
    std::vector<std::string> families;
    std::size_t start = 0;
    while (start < end) {
        std::size_t comma = text.find(',', start);
        if (comma == std::string::npos || comma > end) {
            comma = end;
        }
        std::size_t first = start;
        std::size_t last = comma;
        while (first < last && isSpace(text[first])) {
            ++first;
        }
        while (last > first && isSpace(text[last - 1])) {
            --last;
        }
        if (last > first) {
            families.push_back(text.substr(first, last - first));
        }
        start = comma + 1;
    }
    return families;
}

}  // namespace

FontDescription parseFontDescription(const char* data, std::size_t length)
{
    FontDescription description;
    const std::string text(data, length);
    std::vector<Word> words;
    for (std::size_t i = 0; i < text.size();) {
        while (i < text.size() && isSpace(text[i])) {
            ++i;
        }
        const std::size_t start = i;
        while (i < text.size() && !isSpace(text[i])) {
            ++i;
        }
        if (i > start) {
            words.push_back({start, i});
        }
    }
    // From the end: the font variations, the size, then the style words up
    // to one that is not, or that ends the family list with its comma.
    std::size_t left = words.size();
    while (left > 0 && text[words[left - 1].start] == '@') {
        --left;
    }
    if (left > 0 && readSize(text, words[left - 1], description.size, description.pixels)) {
        --left;
    }
    while (left > 0 && text[words[left - 1].end - 1] != ',') {
        const StyleWord* style = styleWord(text, words[left - 1]);
        if (style == nullptr) {
            break;
        }
        applyStyle(*style, description);
        --left;
    }
    description.families = familyList(text, left > 0 ? words[left - 1].end : 0);
    return description;
}

}  // namespace questionbox
