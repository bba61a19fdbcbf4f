// The question box's colour schemes against the contrast their text needs, and the reading of the desktop's font.
#include <gtest/gtest.h>

#include "question_box/x11/text/desktop_font.h"
#include "question_box/x11/window/window.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "case_name.h"

using namespace questionbox;  // the question box's names, which this exercises

namespace {

// WCAG 2's relative luminance of a 0xRRGGBB colour, and the contrast ratio.
double luminance(unsigned long rgb)
{
    const auto linear = [rgb](int shift) {
        const double s = static_cast<double>((rgb >> shift) & 0xff) / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(16) + 0.7152 * linear(8) + 0.0722 * linear(0);
}

double contrast(unsigned long a, unsigned long b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

struct SchemeCase {
    const char* name;
    ColourScheme scheme;
    double text;  // the least contrast of text on what it is drawn on
};

class SchemeContrast : public testing::TestWithParam<SchemeCase> {};

// Text on the face, on a button, on a pressed button, and the icon's mark
// on its disc; the border and the focus ring, which are no text, at 3:1 on
// the button's face, as WCAG asks of a control's parts.
TEST_P(SchemeContrast, TextAndControlsStandOut)
{
    const SchemeCase& c = GetParam();
    const auto colour = [&](Colour part) { return schemeColour(c.scheme, part); };
    EXPECT_GE(contrast(colour(Colour::foreground), colour(Colour::background)), c.text);
    EXPECT_GE(contrast(colour(Colour::foreground), colour(Colour::buttonFace)), c.text);
    EXPECT_GE(contrast(colour(Colour::foreground), colour(Colour::buttonPressed)), c.text);
    EXPECT_GE(contrast(colour(Colour::iconMark), colour(Colour::iconDisc)), c.text);
    EXPECT_GE(contrast(colour(Colour::buttonBorder), colour(Colour::buttonFace)), 3.0);
    EXPECT_GE(contrast(colour(Colour::focusRing), colour(Colour::buttonFace)), 3.0);
    EXPECT_GE(contrast(colour(Colour::iconDisc), colour(Colour::background)), 3.0);
}

INSTANTIATE_TEST_SUITE_P(Schemes, SchemeContrast,
                         testing::Values(SchemeCase{"Light", ColourScheme::light, 4.5},
                                         SchemeCase{"Dark", ColourScheme::dark, 4.5},
                                         SchemeCase{"HighContrast", ColourScheme::highContrast, 7.0},
                                         SchemeCase{"HighContrastInverse", ColourScheme::highContrastInverse, 7.0}),
                         CaseName());

struct FontNameCase {
    const char* name;
    const char* description;
    std::string families;  // joined with "|"
    int weight;
    FontSlant slant;
    int width;
    double size;
    bool pixels;
};

std::string joined(const std::vector<std::string>& families)
{
    std::string text;
    for (const std::string& family : families) {
        text += (text.empty() ? "" : "|") + family;
    }
    return text;
}

class FontNames : public testing::TestWithParam<FontNameCase> {};

TEST_P(FontNames, ReadAsPangoReadsThem)
{
    const FontNameCase& c = GetParam();
    const FontDescription d = parseFontDescription(c.description, std::char_traits<char>::length(c.description));
    EXPECT_EQ(joined(d.families), c.families);
    EXPECT_EQ(d.weight, c.weight);
    EXPECT_EQ(d.slant, c.slant);
    EXPECT_EQ(d.width, c.width);
    EXPECT_DOUBLE_EQ(d.size, c.size);
    EXPECT_EQ(d.pixels, c.pixels);
}

constexpr FontSlant roman = FontSlant::roman;

INSTANTIATE_TEST_SUITE_P(
    Descriptions, FontNames,
    testing::Values(FontNameCase{"FamilyAndSize", "Cantarell 11", "Cantarell", 400, roman, 100, 11, false},
                    FontNameCase{"FamilyOfWords", "DejaVu Sans Bold 14", "DejaVu Sans", 700, roman, 100, 14, false},
                    FontNameCase{"SizeInPixels", "Sans 10px", "Sans", 400, roman, 100, 10, true},
                    FontNameCase{"DecimalSize", "Noto Sans 10.5", "Noto Sans", 400, roman, 100, 10.5, false},
                    FontNameCase{"StyleWordsWithoutCase", "Sans semi-bold ITALIC condensed 9", "Sans", 600,
                                 FontSlant::italic, 75, 9, false},
                    FontNameCase{"FamilyList", "Noto Sans, DejaVu Sans, Oblique 12", "Noto Sans|DejaVu Sans", 400,
                                 FontSlant::oblique, 100, 12, false},
                    // A family list's last comma ends it: the word before is a family.
                    FontNameCase{"CommaEndsTheFamilies", "Bold, 12", "Bold", 400, roman, 100, 12, false},
                    FontNameCase{"NoSize", "Monospace Bold", "Monospace", 700, roman, 100, 0, false},
                    FontNameCase{"NoFamily", "Bold 12", "", 700, roman, 100, 12, false},
                    FontNameCase{"VariationsReadPast", "Cantarell 11 @wght=600", "Cantarell", 400, roman, 100, 11,
                                 false},
                    FontNameCase{"SizeOutOfRange", "Sans 5000", "Sans 5000", 400, roman, 100, 0, false},
                    FontNameCase{"NotASize", "Sans 1.2.3", "Sans 1.2.3", 400, roman, 100, 0, false},
                    FontNameCase{"Empty", "", "", 400, roman, 100, 0, false},
                    FontNameCase{"Spaces", " \t ", "", 400, roman, 100, 0, false}),
    CaseName());

}  // namespace
