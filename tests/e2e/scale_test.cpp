// The question box at the desktop's scale: from the Xft.dpi resource or the
// XSETTINGS of a settings manager, its text, focus ring and borders together,
// laid out again when the scale changes while it is up; its icon's smooth edge.

#include "case_name.h"
#include "session.h"
#include "under_test.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

using namespace std::chrono_literals;

namespace {

const Rgb background{0xef, 0xef, 0xef};
const Rgb buttonBorder{0x8a, 0x8a, 0x8a};
const Rgb focusRing{0x34, 0x65, 0xa4};
const Rgb iconDisc{0x34, 0x65, 0xa4};

// XSETTINGS hold Xft/DPI in 1024ths of a dot per inch.
const std::string settingsAt96 = "Xft/DPI 98304\n";
const std::string settingsAt192 = "Xft/DPI 196608\n";

// How big the box draws itself: its width, and down the middle of its Yes
// button, which holds the focus, how many rows the border and the ring take.
struct Measures {
    int width = 0;
    int border = 0;
    int ring = 0;
};

// The rows of the first run of the colour down column x, from y on.
int firstRun(const Capture& picture, int x, int y, Rgb colour)
{
    while (y < picture.area().height && !(picture.at(x, y) == colour)) {
        ++y;
    }
    int length = 0;
    for (; y < picture.area().height && picture.at(x, y) == colour; ++y) {
        ++length;
    }
    return length;
}

// The face found for a button starts below its border.
Measures measure(Display* d, const QuestionButtons& box)
{
    const Rect where = geometryOnRoot(d, box.window);
    const Capture picture(d, where);
    const int x = box.yes.x + box.yes.width / 2 - where.x;
    const int above = std::max(0, box.yes.y - where.y - 8);
    return {where.width, firstRun(picture, x, above, buttonBorder), firstRun(picture, x, above, focusRing)};
}

std::string describe(const Measures& m)
{
    return "box " + std::to_string(m.width) + " px wide, border " + std::to_string(m.border) + " px, ring " +
           std::to_string(m.ring) + " px";
}

class Scale : public Session {
protected:
    void SetUp() override { startServer(); }

    // Puts the box up and waits until it holds the keyboard, so that its ring shows.
    void startBox()
    {
        startAndWaitForQuestion({ASK_QUESTION_EXECUTABLE});
        ASSERT_TRUE(waitFor(d, 10s, [&] { return ringed(); })) << "no focus ring on Yes";
    }

    bool ringed()
    {
        return findQuestion(d) != None && findQuestionButtons(d, findQuestion(d), box) && measure(d, box).ring > 0;
    }

    // The box drawn as the condition wants it, looked at again each time
    // it may have laid itself out anew.
    bool waitForMeasures(const std::function<bool(const Measures&)>& wanted, Measures& seen)
    {
        return waitFor(d, 10s, [&] { return ringed() && wanted(seen = measure(d, box)); });
    }

    void closeBox()
    {
        typeKey(d, "n");
        expectAnswer("no");
    }

    void startSettingsManager(const std::string& published)
    {
        settings = std::make_unique<SettingsManager>(*server, published);
        ASSERT_EQ(settings->failure(), "");
    }

    std::unique_ptr<SettingsManager> settings;
};

// What changes to 192 dpi once the box is up.
enum class WhileUp { nothing, settingsChange, settingsManagerStart, resourceChange };

struct ScaleCase {
    const char* name;
    int resourceDpi;       // the Xft.dpi resource; 0 for none
    std::string settings;  // what the settings manager publishes from the start; empty for none
    WhileUp whileUp;
    int factor;  // the scale the box must show in the end
};

class ScaleSources : public Scale, public testing::WithParamInterface<ScaleCase> {};

// At twice the scale the text, and with it the box, grows by about half or
// more, and the ring and border are at least twice as thick; at the same
// scale they are as they were.
TEST_P(ScaleSources, ScaleTheTextTheFocusRingAndTheBordersTogether)
{
    const ScaleCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(startBox());
    const Measures plain = measure(d, box);
    closeBox();
    ASSERT_EQ(plain.border, 1) << describe(plain);
    ASSERT_EQ(plain.ring, 2) << describe(plain);

    if (c.resourceDpi > 0) {
        setXftDpi(d, c.resourceDpi);
    }
    if (!c.settings.empty()) {
        ASSERT_NO_FATAL_FAILURE(startSettingsManager(c.settings));
    }
    ASSERT_NO_FATAL_FAILURE(startBox());
    if (c.whileUp != WhileUp::nothing) {
        ASSERT_LT(measure(d, box).width, plain.width * 6 / 5) << "scaled before the change";
    }
    switch (c.whileUp) {
    case WhileUp::settingsChange:
        ASSERT_EQ(settings->change(settingsAt192), "");
        break;
    case WhileUp::settingsManagerStart:
        ASSERT_NO_FATAL_FAILURE(startSettingsManager(settingsAt192));
        break;
    case WhileUp::resourceChange:
        setXftDpi(d, 192);
        break;
    case WhileUp::nothing:
        break;
    }
    Measures seen;
    if (c.factor == 2) {
        // Twice, not four times: a dpi that holds the scale is not scaled again.
        EXPECT_TRUE(waitForMeasures(
            [&](const Measures& m) {
                return m.width > plain.width * 3 / 2 && m.width < plain.width * 5 / 2 && m.border >= 2 * plain.border &&
                       m.ring >= 2 * plain.ring && m.ring < 3 * plain.ring;
            },
            seen))
            << describe(seen) << " where at the plain scale " << describe(plain);
    } else {
        seen = measure(d, box);
        EXPECT_LT(seen.width, plain.width * 6 / 5) << describe(seen);
        EXPECT_EQ(seen.border, plain.border);
        EXPECT_EQ(seen.ring, plain.ring);
    }
    // Laid out anew, it still answers.
    closeBox();
}

INSTANTIATE_TEST_SUITE_P(
    Sources, ScaleSources,
    testing::Values(ScaleCase{"XftDpiResource", 192, "", WhileUp::nothing, 2},
                    ScaleCase{"XsettingsXftDpi", 0, settingsAt192, WhileUp::nothing, 2},
                    ScaleCase{"XsettingsWindowScalingFactor", 0, "Gdk/WindowScalingFactor 2\n", WhileUp::nothing, 2},
                    // GNOME's way: the scale, and a dpi that already holds it.
                    ScaleCase{"XsettingsScaleAndDpiTogether", 0, "Gdk/WindowScalingFactor 2\n" + settingsAt192,
                              WhileUp::nothing, 2},
                    // A string's value is padded to four bytes: the dpi after
                    // it is read from where the padding ends.
                    ScaleCase{"XsettingsStringAheadOfXftDpi", 0, "Net/ThemeName \"Adwaita\"\n" + settingsAt192,
                              WhileUp::nothing, 2},
                    // The resource is the user's own word and goes first.
                    ScaleCase{"ResourceBeforeXsettings", 96, settingsAt192, WhileUp::nothing, 1},
                    ScaleCase{"XsettingsChangedWhileUp", 0, settingsAt96, WhileUp::settingsChange, 2},
                    ScaleCase{"SettingsManagerStartedWhileUp", 0, "", WhileUp::settingsManagerStart, 2},
                    ScaleCase{"XftDpiResourceChangedWhileUp", 0, "", WhileUp::resourceChange, 2}),
    CaseName());

// ---- The icon -------------------------------------------------------------

bool between(int value, int a, int b)
{
    return value >= std::min(a, b) && value <= std::max(a, b);
}

// A mix of the background and the disc's colour, as an antialiased edge
// draws it.
bool edgeBlend(Rgb c)
{
    return !(c == background) && !(c == iconDisc) && between(c.r, background.r, iconDisc.r) &&
           between(c.g, background.g, iconDisc.g) && between(c.b, background.b, iconDisc.b);
}

class SmoothIcon : public Scale, public testing::WithParamInterface<int> {};

// The disc is the only part of that colour above the buttons. Round its
// edge, a pixel either way, a smooth disc mixes it with the background
// nearly all round; a plain one has no mixed pixel at all.
TEST_P(SmoothIcon, HasAnAntialiasedEdge)
{
    setXftDpi(d, GetParam());
    ASSERT_NO_FATAL_FAILURE(startBox());
    const Rect where = geometryOnRoot(d, box.window);
    const Capture picture(d, where);
    int left = where.width;
    int top = where.height;
    int right = -1;
    int bottom = -1;
    for (int y = 0; y < box.yes.y - where.y - 8; ++y) {
        for (int x = 0; x < where.width; ++x) {
            if (picture.at(x, y) == iconDisc) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    ASSERT_GT(right, left) << "no icon above the buttons";
    const double centreX = (left + right) / 2.0;
    const double centreY = (top + bottom) / 2.0;
    const double radius = (right - left + 1) / 2.0;
    int blended = 0;
    for (int y = top - 2; y <= bottom + 2; ++y) {
        for (int x = left - 2; x <= right + 2; ++x) {
            const double distance = std::hypot(x - centreX, y - centreY);
            if (std::abs(distance - radius) <= 1.0 && edgeBlend(picture.at(x, y))) {
                ++blended;
            }
        }
    }
    const double perimeter = 2.0 * 3.14159 * radius;
    EXPECT_GT(blended, perimeter * 0.6) << blended << " mixed pixels round a disc of radius " << radius;
    closeBox();
}

INSTANTIATE_TEST_SUITE_P(Dpi, SmoothIcon, testing::Values(96, 192),
                         [](const testing::TestParamInfo<int>& dpi) { return "At" + std::to_string(dpi.param); });

}  // namespace
