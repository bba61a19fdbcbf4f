// The question box in the user's language: its buttons' words, the keys that answer, the mirrored box.

#include "session.h"

#include "accessibility_session.h"
#include "case_name.h"
#include "under_test.h"

#include <X11/Xft/Xft.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace std::chrono_literals;

namespace {

const Rgb buttonFace{0xfa, 0xfa, 0xfa};
const Rgb labelColour{0x20, 0x20, 0x20};
const Rgb focusRing{0x34, 0x65, 0xa4};  // the icon's disc has it too

bool dark(Rgb c)
{
    return std::max({c.r, c.g, c.b}) < 0x80;
}

// The environment, which names no locale, with the one setting given
// (LANG=fr_FR.UTF-8) among the locales that the build made for the tests.
std::vector<std::string> environmentIn(std::vector<std::string> environment, const std::string& setting)
{
    environment.push_back(std::string("LOCPATH=") + TEST_LOCALES_DIR);
    environment.push_back(setting);
    return environment;
}

// Dark dots in an area of the screen.
class Ink {
public:
    Ink(const Capture& picture, const Rect& area) : width_(area.width), height_(area.height)
    {
        dots_.resize(static_cast<std::size_t>(width_ * height_));
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < width_; ++x) {
                dots_[index(x, y)] = dark(picture.at(area.x + x, area.y + y));
            }
        }
    }
    int width() const { return width_; }
    int height() const { return height_; }
    bool at(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_ && dots_[index(x, y)]; }
    int topRow() const
    {
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < width_; ++x) {
                if (at(x, y)) {
                    return y;
                }
            }
        }
        return -1;
    }
    // The first column with ink among rows [top, bottom).
    int leftColumn(int top, int bottom) const
    {
        for (int x = 0; x < width_; ++x) {
            for (int y = top; y < bottom; ++y) {
                if (at(x, y)) {
                    return x;
                }
            }
        }
        return -1;
    }

private:
    std::size_t index(int x, int y) const { return static_cast<std::size_t>(y * width_ + x); }
    int width_;
    int height_;
    std::vector<bool> dots_;
};

// A label as it should look: the characters left to right as drawn, in the
// desktop's sans font where it has them and otherwise in a sans font that
// has them, and the one that answers, underlined.
struct Expected {
    std::u32string characters;
    int mnemonic;
};

// The sans font that fontconfig gives a program whose LC_CTYPE is in the
// language (fontconfig's default language follows it), or where that lacks
// some of the characters the sans font that it finds for them.
XftFont* sansFontFor(Display* d, const std::string& language, const std::u32string& characters)
{
    const int screen = DefaultScreen(d);
    FcPattern* pattern = XftNameParse("sans-10");
    FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>(language.c_str()));
    FcResult result = FcResultNoMatch;
    XftFont* font = XftFontOpenPattern(d, XftFontMatch(d, screen, pattern, &result));
    if (!std::all_of(characters.begin(), characters.end(), [&](char32_t c) { return XftCharExists(d, font, c); })) {
        XftFontClose(d, font);
        FcCharSet* charset = FcCharSetCreate();
        for (const char32_t c : characters) {
            FcCharSetAddChar(charset, c);
        }
        FcPatternAddCharSet(pattern, FC_CHARSET, charset);
        FcCharSetDestroy(charset);
        font = XftFontOpenPattern(d, XftFontMatch(d, screen, pattern, &result));
    }
    FcPatternDestroy(pattern);
    return font;
}

XRenderColor renderColour(Rgb c)
{
    auto channel = [](int value) { return static_cast<unsigned short>(value * 0x101); };
    return {channel(c.r), channel(c.g), channel(c.b), 0xffff};
}

// The expected label drawn by this process in a window of its own, in the
// buttons' colours, as the reference the box's label must match.
class Reference {
public:
    // language: the one that the program's LC_CTYPE is in.
    Reference(Display* d, const std::string& language, const Expected& label)
        : d_(d), font_(sansFontFor(d, language, label.characters))
    {
        const int screen = DefaultScreen(d);
        Visual* visual = DefaultVisual(d, screen);
        const Colormap colormap = DefaultColormap(d, screen);
        XSetWindowAttributes attributes{};
        attributes.override_redirect = True;
        attributes.background_pixel = static_cast<unsigned long>(buttonFace.r << 16 | buttonFace.g << 8 | buttonFace.b);
        window_ = XCreateWindow(d, DefaultRootWindow(d), area.x, area.y, static_cast<unsigned>(area.width),
                                static_cast<unsigned>(area.height), 0, CopyFromParent, InputOutput, CopyFromParent,
                                CWOverrideRedirect | CWBackPixel, &attributes);
        XMapRaised(d, window_);
        XftDraw* draw = XftDrawCreate(d, window_, visual, colormap);
        const XRenderColor value = renderColour(labelColour);
        XftColor colour{};
        XftColorAllocValue(d, visual, colormap, &value, &colour);
        const std::vector<FcChar32> text(label.characters.begin(), label.characters.end());
        const int length = static_cast<int>(text.size());
        // Drawn again until it shows: the window is mapped by then.
        waitFor(d, 5s, [&] {
            XftDrawString32(draw, &colour, font_, originX, baseline, text.data(), length);
            XSync(d, False);
            return Ink(Capture(d, area), {0, 0, area.width, area.height}).topRow() >= 0;
        });
        picture_ = std::make_unique<Capture>(d, area);
        XGlyphInfo extents{};
        XftTextExtents32(d, font_, text.data(), label.mnemonic, &extents);
        mnemonicStart_ = originX + extents.xOff;
        XftTextExtents32(d, font_, text.data() + label.mnemonic, 1, &extents);
        mnemonicEnd_ = mnemonicStart_ + extents.xOff;
        XftColorFree(d, visual, colormap, &colour);
        XftDrawDestroy(draw);
    }
    ~Reference()
    {
        XDestroyWindow(d_, window_);
        XftFontClose(d_, font_);
        XSync(d_, False);
    }
    Reference(const Reference&) = delete;
    Reference& operator=(const Reference&) = delete;

    // Empty when the label drawn in the button looks as the reference:
    // the same glyphs above the baseline, and an underline below them
    // under the answering character.
    std::string problemWith(const Capture& screen, const Rect& button) const
    {
        const Ink expected(*picture_, {0, 0, area.width, area.height});
        const Rect inside{button.x + 4, button.y + 4, button.width - 8, button.height - 8};
        const Ink seen(screen, inside);
        const int expectedTop = expected.topRow();
        const int seenTop = seen.topRow();
        if (expectedTop < 0) {
            return "the reference did not show";
        }
        if (seenTop < 0) {
            return "the button has no label";
        }
        const int rows = baseline - expectedTop;
        const int expectedLeft = expected.leftColumn(expectedTop, baseline);
        const int seenLeft = seen.leftColumn(seenTop, seenTop + rows);
        for (int y = 0; y < rows; ++y) {
            for (int x = -seenLeft; x < seen.width() - seenLeft; ++x) {
                if (seen.at(seenLeft + x, seenTop + y) != expected.at(expectedLeft + x, expectedTop + y)) {
                    return "the glyphs differ from the reference:\n" + drawing(seen, seenLeft, seenTop, rows) +
                           "expected:\n" + drawing(expected, expectedLeft, expectedTop, rows);
                }
            }
        }
        // The longest run of ink on a row below the glyphs is the underline.
        int bestLength = 0;
        int bestStart = 0;
        for (int y = seenTop + rows; y < seen.height(); ++y) {
            for (int x = 0; x < seen.width();) {
                int end = x;
                while (seen.at(end, y)) {
                    ++end;
                }
                if (end - x > bestLength) {
                    bestLength = end - x;
                    bestStart = x;
                }
                x = end + 1;
            }
        }
        const int start = seenLeft + mnemonicStart_ - expectedLeft;
        const int end = seenLeft + mnemonicEnd_ - expectedLeft;
        if (bestLength < (end - start) / 2 || bestStart < start - 1 || bestStart + bestLength > end + 1) {
            return "the underline spans columns " + std::to_string(bestStart) + " to " +
                   std::to_string(bestStart + bestLength) + ", the answering character " + std::to_string(start) +
                   " to " + std::to_string(end);
        }
        return "";
    }

private:
    static constexpr Rect area{0, 0, 320, 60};
    static constexpr int originX = 20;
    static constexpr int baseline = 40;

    static std::string drawing(const Ink& ink, int left, int top, int rows)
    {
        std::string text;
        for (int y = top; y < top + rows; ++y) {
            for (int x = left; x < std::min(ink.width(), left + 80); ++x) {
                text += ink.at(x, y) ? '#' : '.';
            }
            text += '\n';
        }
        return text;
    }

    Display* d_;
    XftFont* font_ = nullptr;
    Window window_ = None;
    std::unique_ptr<Capture> picture_;
    int mnemonicStart_ = 0;
    int mnemonicEnd_ = 0;
};

class Language : public Session {
protected:
    void SetUp() override { startServer(); }

    void startIn(const std::string& locale, const std::string& variable = "LANG",
                 const std::vector<std::string>& base = {})
    {
        const std::vector<std::string> environment = base.empty() ? environmentFor(*server) : base;
        start({ASK_QUESTION_EXECUTABLE}, environmentIn(environment, variable + "=" + locale));
        waitForQuestion();
    }

    void expectAnswerQuietly(const char* expected)
    {
        expectAnswer(expected);
        EXPECT_EQ(program->err(), "");
    }
};

// ---- The words on the buttons ----------------------------------------------

struct LabelCase {
    const char* name;
    const char* locale;
    // The language that fontconfig picks the program's fonts for: its
    // LC_CTYPE's, and English for C, for a locale not installed, or where the
    // locale names only LC_MESSAGES.
    const char* fontLanguage;
    Expected left;  // the buttons as they stand, left to right
    Expected right;
    const char* variable = "LANG";  // that names the locale
};

class Labels : public Language, public testing::WithParamInterface<LabelCase> {};

TEST_P(Labels, ReadAsTheLocaleSaysYesAndNo)
{
    startIn(GetParam().locale, GetParam().variable);
    // The labels are compared where the pointer cannot hover them.
    movePointer(d, 2, 2);
    const Capture screen(d, {0, 0, 1024, 768});
    {
        const Reference left(d, GetParam().fontLanguage, GetParam().left);
        EXPECT_EQ(left.problemWith(screen, box.yes), "") << "the left button";
    }
    {
        const Reference right(d, GetParam().fontLanguage, GetParam().right);
        EXPECT_EQ(right.problemWith(screen, box.no), "") << "the right button";
    }
    typeKey(d, "Escape");
    expectAnswerQuietly("no");
}

// Right to left, the words are in visual order, Arabic in the joined forms
// its letters take: نعم is noon, ain and meem joined, لا the lam-alef ligature.
INSTANTIATE_TEST_SUITE_P(
    Locales, Labels,
    testing::Values(LabelCase{"C", "C", "en", {U"Yes", 0}, {U"No", 0}},
                    LabelCase{"NotInstalled", "xx_XX.UTF-8", "en", {U"Yes", 0}, {U"No", 0}},
                    // Where the locale has a word for only one of them, both read in English.
                    LabelCase{"OnlyAWordForYes", "fr_FR.UTF-8@yesword", "fr", {U"Yes", 0}, {U"No", 0}},
                    LabelCase{"OnlyAWordForNo", "fr_FR.UTF-8@noword", "fr", {U"Yes", 0}, {U"No", 0}},
                    LabelCase{"French", "fr_FR.UTF-8", "fr", {U"Oui", 0}, {U"Non", 0}},
                    LabelCase{"German", "de_DE.UTF-8", "de", {U"Ja", 0}, {U"Nein", 0}},
                    LabelCase{"Russian", "ru_RU.UTF-8", "ru", {U"Да", 0}, {U"Нет", 0}},
                    LabelCase{"Greek", "el_GR.UTF-8", "el", {U"Ναι", 0}, {U"Όχι", 0}},
                    LabelCase{"Japanese", "ja_JP.UTF-8", "ja", {U"はい(Y)", 3}, {U"いいえ(N)", 4}},
                    // The text's sans font, chosen for another language, lacks kana.
                    LabelCase{
                        "JapaneseMessagesOnly", "ja_JP.UTF-8", "en", {U"はい(Y)", 3}, {U"いいえ(N)", 4}, "LC_MESSAGES"},
                    LabelCase{"Arabic", "ar_EG.UTF-8", "ar", {U"\uFEFB", 0}, {U"\uFEE2\uFECC\uFEE7", 2}},
                    LabelCase{"Hebrew", "he_IL.UTF-8", "he", {U"\u05D0\u05DC", 1}, {U"\u05DF\u05DB", 1}}),
    CaseName());

struct CoreFontCase {
    const char* name;
    const char* locale;
    bool english;
};

class CoreFont : public Language, public testing::WithParamInterface<CoreFontCase> {};

// Where fontconfig has no font, the core font shows only ASCII; rather than
// missing letters, the buttons then read Yes and No, left to right.
TEST_P(CoreFont, KeepsTheLocalWordsOnlyWhereItHasTheirLetters)
{
    const ScratchDir scratch;
    std::vector<std::string> noFonts = environmentFor(*server);
    noFonts.push_back(emptyFontconfig(scratch));
    auto look = [&](const char* locale) {
        startIn(locale, "LANG", noFonts);
        movePointer(d, 2, 2);
        const Capture picture(d, geometryOnRoot(d, box.window));
        typeKey(d, "Escape");
        expectAnswerQuietly("no");
        return picture;
    };
    const Capture english = look("C");
    EXPECT_EQ(look(GetParam().locale) == english, GetParam().english);
}

INSTANTIATE_TEST_SUITE_P(Locales, CoreFont,
                         testing::Values(CoreFontCase{"French", "fr_FR.UTF-8", false},
                                         CoreFontCase{"Russian", "ru_RU.UTF-8", true},
                                         CoreFontCase{"Hebrew", "he_IL.UTF-8", true}),
                         CaseName());

// ---- The keys that answer --------------------------------------------------

struct KeyCase {
    const char* name;
    const char* locale;
    const char* layouts;            // as setxkbmap -layout takes them, the first one active
    std::vector<const char*> keys;  // physical keys, named by what they type in the US layout
    const char* expected;
};

class AnswerKeys : public Language, public testing::WithParamInterface<KeyCase> {};

TEST_P(AnswerKeys, AnswerAsTheLocaleSays)
{
    // The keys' codes under the server's own US layout, before it changes.
    const std::vector<KeyCode> codes = keysTyping(d, GetParam().keys);
    ASSERT_EQ(std::count(codes.begin(), codes.end(), 0), 0);
    ASSERT_EQ(runOn(*server, {"setxkbmap", "-layout", GetParam().layouts}), "");
    startIn(GetParam().locale);
    movePointer(d, 2, 2);
    typeKeyCodes(d, codes);
    expectAnswerQuietly(GetParam().expected);
}

// A letter that answers nothing leaves the box waiting for the next key.
INSTANTIATE_TEST_SUITE_P(Locales, AnswerKeys,
                         testing::Values(KeyCase{"FrenchOForOui", "fr_FR.UTF-8", "us", {"o"}, "yes"},
                                         KeyCase{"FrenchY", "fr_FR.UTF-8", "us", {"y"}, "yes"},
                                         KeyCase{"FrenchN", "fr_FR.UTF-8", "us", {"n"}, "no"},
                                         KeyCase{"COAnswersNothing", "C", "us", {"o", "n"}, "no"},
                                         KeyCase{"GermanJForJa", "de_DE.UTF-8", "de", {"j"}, "yes"},
                                         KeyCase{"GermanOAnswersNothing", "de_DE.UTF-8", "de", {"o", "n"}, "no"},
                                         KeyCase{"RussianDeForDa", "ru_RU.UTF-8", "ru,us", {"l"}, "yes"},
                                         // The key that types y in the other group types н, which begins нет.
                                         KeyCase{"RussianEnForNet", "ru_RU.UTF-8", "ru,us", {"y"}, "no"},
                                         KeyCase{"RussianKeyOfN", "ru_RU.UTF-8", "ru,us", {"n"}, "no"},
                                         KeyCase{"RussianDeAnswersNothingInC", "C", "ru,us", {"l", "n"}, "no"},
                                         KeyCase{"GreekNuForNai", "el_GR.UTF-8", "gr,us", {"n"}, "yes"},
                                         KeyCase{"GreekOmicronForOchi", "el_GR.UTF-8", "gr,us", {"o"}, "no"},
                                         KeyCase{"GreekKeyOfY", "el_GR.UTF-8", "gr,us", {"y"}, "yes"},
                                         KeyCase{"JapaneseY", "ja_JP.UTF-8", "us", {"y"}, "yes"},
                                         KeyCase{"JapaneseN", "ja_JP.UTF-8", "us", {"n"}, "no"},
                                         KeyCase{"ArabicNoonForNaam", "ar_EG.UTF-8", "ara,us", {"k"}, "yes"},
                                         KeyCase{"ArabicLamForLa", "ar_EG.UTF-8", "ara,us", {"g"}, "no"},
                                         KeyCase{"HebrewKaphForKen", "he_IL.UTF-8", "il,us", {"f"}, "yes"},
                                         KeyCase{"HebrewLamedForLo", "he_IL.UTF-8", "il,us", {"k"}, "no"}),
                         CaseName());

// ---- Right to left ---------------------------------------------------------

// The bounding box of the pixels in an area that pass a test.
Rect boundsOf(const Capture& picture, const std::function<bool(int, int)>& wanted)
{
    int left = INT_MAX;
    int top = INT_MAX;
    int right = -1;
    int bottom = -1;
    for (int y = 0; y < picture.area().height; ++y) {
        for (int x = 0; x < picture.area().width; ++x) {
            if (wanted(x, y)) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    return right < 0 ? Rect{} : Rect{left, top, right - left + 1, bottom - top + 1};
}

bool within(const Rect& r, int x, int y)
{
    return x >= r.x && y >= r.y && x < r.x + r.width && y < r.y + r.height;
}

bool ringIn(Display* d, const Rect& button)
{
    const Capture picture(d, button);
    return boundsOf(picture, [&](int x, int y) { return picture.at(x, y) == focusRing; }).width > 0;
}

// What a look at the box tells, in its window's coordinates: where its icon
// is, and its lines of text, each as the bounds of its ink.
struct BoxLook {
    Rect window;  // on the root
    Rect icon;
    std::vector<Rect> lines;  // top to bottom
    int textLeft = INT_MAX;
    int textRight = -1;  // the column after the text
};

BoxLook lookAt(Display* d, const QuestionButtons& box)
{
    BoxLook look;
    look.window = geometryOnRoot(d, box.window);
    const Capture picture(d, look.window);
    auto inButton = [&](int x, int y) {
        const int rootX = look.window.x + x;
        const int rootY = look.window.y + y;
        return within(box.yes, rootX, rootY) || within(box.no, rootX, rootY);
    };
    look.icon = boundsOf(picture, [&](int x, int y) { return !inButton(x, y) && picture.at(x, y) == focusRing; });
    bool inLine = false;
    for (int y = 0; y < look.window.height; ++y) {
        int left = INT_MAX;
        int right = -1;
        for (int x = 0; x < look.window.width; ++x) {
            if (!inButton(x, y) && !within(look.icon, x, y) && dark(picture.at(x, y))) {
                left = std::min(left, x);
                right = std::max(right, x + 1);
            }
        }
        if (right < 0) {
            inLine = false;
            continue;
        }
        if (!inLine) {
            look.lines.push_back({left, y, right - left, 1});
            inLine = true;
        }
        Rect& line = look.lines.back();
        const int lineRight = std::max(line.x + line.width, right);
        line.x = std::min(line.x, left);
        line.width = lineRight - line.x;
        line.height = y - line.y + 1;
        look.textLeft = std::min(look.textLeft, line.x);
        look.textRight = std::max(look.textRight, lineRight);
    }
    return look;
}

struct DirectionCase {
    const char* name;
    const char* locale;
    bool mirrored;
};

class Direction : public Language, public testing::WithParamInterface<DirectionCase> {};

// Mirrored as desktop dialogs are: the icon where the reading starts, and
// the buttons in reading order from there, Yes first.
TEST_P(Direction, StartsTheBoxWhereItsLanguageStartsALine)
{
    startIn(GetParam().locale);
    movePointer(d, 2, 2);
    const BoxLook look = lookAt(d, box);
    const Rect& where = look.window;
    const Rect& icon = look.icon;
    ASSERT_GT(icon.width, 0) << "no icon";
    ASSERT_FALSE(look.lines.empty()) << "no text";
    const Rect& leftButton = box.yes;  // found left to right
    const Rect& rightButton = box.no;
    const int leftMargin = leftButton.x - where.x;
    const int rightMargin = where.x + where.width - (rightButton.x + rightButton.width);
    if (GetParam().mirrored) {
        EXPECT_GT(icon.x, where.width / 2) << "the icon is not on the right";
        EXPECT_LT(look.textRight, icon.x) << "the text is not left of the icon";
        EXPECT_LT(leftMargin, rightMargin) << "the buttons are not on the left";
        EXPECT_TRUE(ringIn(d, rightButton)) << "Yes, on the right, does not start focused";
    } else {
        EXPECT_LT(icon.x + icon.width, where.width / 2) << "the icon is not on the left";
        EXPECT_GT(look.textLeft, icon.x + icon.width) << "the text is not right of the icon";
        EXPECT_GT(leftMargin, rightMargin) << "the buttons are not on the right";
        EXPECT_TRUE(ringIn(d, leftButton)) << "Yes, on the left, does not start focused";
    }
    click(d, rightButton);
    expectAnswerQuietly(GetParam().mirrored ? "yes" : "no");
}

INSTANTIATE_TEST_SUITE_P(Locales, Direction,
                         testing::Values(DirectionCase{"French", "fr_FR.UTF-8", false},
                                         DirectionCase{"Hebrew", "he_IL.UTF-8", true},
                                         DirectionCase{"Arabic", "ar_EG.UTF-8", true}),
                         CaseName());

class WrappedText : public Direction {
protected:
    // Narrow enough for the text to wrap.
    void SetUp() override { startServer({"-screen", "0", "320x240x24"}); }
};

// The lines of a wrapped text line up where its language starts a line: on
// the left, or on the right in a box mirrored for a language written right
// to left. Their other ends are ragged.
TEST_P(WrappedText, LinesUpWhereTheLanguageStartsALine)
{
    startIn(GetParam().locale);
    movePointer(d, 2, 2);
    const BoxLook look = lookAt(d, box);
    ASSERT_GE(look.lines.size(), 2U);
    int leftSpread = 0;
    int rightSpread = 0;
    for (const Rect& line : look.lines) {
        leftSpread = std::max(leftSpread, line.x - look.textLeft);
        rightSpread = std::max(rightSpread, look.textRight - (line.x + line.width));
    }
    // A glyph's ink starts a pixel or two inside its advance.
    const int aligned = GetParam().mirrored ? rightSpread : leftSpread;
    const int ragged = GetParam().mirrored ? leftSpread : rightSpread;
    EXPECT_LE(aligned, 2) << "the lines do not line up";
    EXPECT_GT(ragged, 10) << "the lines are all of one length";
    typeKey(d, "Escape");
    expectAnswerQuietly("no");
}

INSTANTIATE_TEST_SUITE_P(Locales, WrappedText,
                         testing::Values(DirectionCase{"French", "fr_FR.UTF-8", false},
                                         DirectionCase{"Hebrew", "he_IL.UTF-8", true}),
                         CaseName());

struct FocusCase {
    const char* name;
    std::vector<std::vector<const char*>> chords;  // keys held together, one chord after another
    bool onTheLeft;                                // where the ring ends up
};

class MirroredFocus : public Language, public testing::WithParamInterface<FocusCase> {};

// Yes starts on the right; Tab goes on in reading order, to the left; the
// arrows go the way they point.
TEST_P(MirroredFocus, MovesAsTheKeysPoint)
{
    startIn("he_IL.UTF-8");
    movePointer(d, 2, 2);
    for (const std::vector<const char*>& chord : GetParam().chords) {
        for (const char* key : chord) {
            pressKey(d, key, true);
        }
        for (auto key = chord.rbegin(); key != chord.rend(); ++key) {
            pressKey(d, *key, false);
        }
    }
    const Rect& on = GetParam().onTheLeft ? box.yes : box.no;  // found left to right
    const Rect& off = GetParam().onTheLeft ? box.no : box.yes;
    EXPECT_TRUE(waitFor(d, 5s, [&] { return ringIn(d, on) && !ringIn(d, off); }));
    // The ring is where the answer is: the left button is No.
    typeKey(d, "Return");
    expectAnswerQuietly(GetParam().onTheLeft ? "no" : "yes");
}

INSTANTIATE_TEST_SUITE_P(Keys, MirroredFocus,
                         testing::Values(FocusCase{"AtTheStart", {}, false}, FocusCase{"Tab", {{"Tab"}}, true},
                                         FocusCase{"TabTwice", {{"Tab"}, {"Tab"}}, false},
                                         FocusCase{"ShiftTab", {{"Shift_L", "Tab"}}, true},
                                         FocusCase{"Left", {{"Left"}}, true},
                                         FocusCase{"LeftThenRight", {{"Left"}, {"Right"}}, false}),
                         CaseName());

// ---- Screen readers ---------------------------------------------------------

struct NameCase {
    const char* name;
    const char* locale;
    std::string yes;  // the accessible names of the buttons
    std::string no;
};

class AccessibleNames : public Language, public testing::WithParamInterface<NameCase> {
protected:
    void SetUp() override
    {
        startServer();
        session = std::make_unique<SessionBus>(*server);
        ASSERT_EQ(session->failure(), "");
        accessibilityBus = std::make_unique<AccessibilityBus>(*server, *session);
        ASSERT_EQ(accessibilityBus->failure(), "");
        ASSERT_EQ(accessibilityBus->enable("IsEnabled"), "");
    }

    void TearDown() override
    {
        program.reset();
        accessibilityBus.reset();
        session.reset();
        Session::TearDown();
    }

    std::unique_ptr<SessionBus> session;
    std::unique_ptr<AccessibilityBus> accessibilityBus;
};

// A screen reader reads the buttons as they are labelled, in reading order,
// the answering letter in brackets where the label has it so.
TEST_P(AccessibleNames, AreTheLabelsAsTheyRead)
{
    const std::vector<std::string> environment = sessionEnvironment(*server, session.get());
    startIn(GetParam().locale, "LANG", environment);
    ProbeResult tree;
    EXPECT_TRUE(waitFor(d, 30s, [&] {
        tree = probe(environment, {"tree", facts::resourceName});
        return tree.ok;
    })) << tree.out;
    const std::size_t yes = tree.out.find("push button \"" + GetParam().yes + "\" [default");
    const std::size_t no = tree.out.find("push button \"" + GetParam().no + "\" [");
    EXPECT_NE(yes, std::string::npos) << tree.out;
    EXPECT_NE(no, std::string::npos) << tree.out;
    EXPECT_LT(yes, no) << "Yes is not the first button: " << tree.out;
    typeKey(d, "Escape");
    expectAnswer("no");
}

INSTANTIATE_TEST_SUITE_P(Locales, AccessibleNames,
                         testing::Values(NameCase{"C", "C", "Yes", "No"},
                                         NameCase{"French", "fr_FR.UTF-8", "Oui", "Non"},
                                         NameCase{"Japanese", "ja_JP.UTF-8", "はい(Y)", "いいえ(N)"},
                                         NameCase{"Hebrew", "he_IL.UTF-8", "כן", "לא"}),
                         CaseName());

}  // namespace
