// The start-up question as a user meets it: how it looks and which input
// answers what.

#include "case_name.h"
#include "session.h"
#include "under_test.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <functional>

using namespace std::chrono_literals;

namespace {

const Rgb buttonFace{0xfa, 0xfa, 0xfa};
const Rgb buttonPressed{0xd0, 0xd0, 0xd0};
const Rgb focusRing{0x34, 0x65, 0xa4};

bool contains(const Capture& picture, const Rect& within, Rgb colour)
{
    for (int y = within.y; y < within.y + within.height; ++y) {
        for (int x = within.x; x < within.x + within.width; ++x) {
            if (picture.at(x, y) == colour) {
                return true;
            }
        }
    }
    return false;
}

// The width of the label's ink inside a button: the columns that hold a dark
// pixel, the border and the focus ring left out.
int inkWidth(const Capture& picture, const Rect& button)
{
    int left = -1;
    int right = -1;
    for (int x = button.x + 4; x < button.x + button.width - 4; ++x) {
        for (int y = button.y + 4; y < button.y + button.height - 4; ++y) {
            const Rgb c = picture.at(x, y);
            if (c.r >= 0 && std::max({c.r, c.g, c.b}) < 0x80) {
                left = left < 0 ? x : left;
                right = x;
                break;
            }
        }
    }
    return left < 0 ? 0 : right - left + 1;
}

bool hasAtom(Display* d, Window w, const char* property, const char* value)
{
    const std::vector<unsigned long> atoms = property32(d, w, property, XA_ATOM);
    return std::find(atoms.begin(), atoms.end(), XInternAtom(d, value, False)) != atoms.end();
}

class QuestionBox : public Session {
protected:
    void SetUp() override { startServer(); }
};

TEST_F(QuestionBox, ComesFirstAsACentredFixedSizeDialogWithYesFocused)
{
    startAndWaitForQuestion(vantrelleCommand());

    EXPECT_EQ(viewableTopLevels(d), std::vector<Window>{box.window}) << "another window is up before the answer";

    const std::pair<std::string, std::string> expectedClass{facts::resourceName, facts::resourceClass};
    EXPECT_EQ(windowClass(d, box.window), expectedClass);

    EXPECT_TRUE(hasAtom(d, box.window, "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_DIALOG"));
    // In front as a dialog, not by the "above" state that costs it the keyboard under some window managers.
    EXPECT_FALSE(hasAtom(d, box.window, "_NET_WM_STATE", "_NET_WM_STATE_ABOVE"));
    Atom* protocols = nullptr;
    int protocolCount = 0;
    ASSERT_NE(XGetWMProtocols(d, box.window, &protocols, &protocolCount), 0);
    EXPECT_NE(std::find(protocols, protocols + protocolCount, XInternAtom(d, "WM_DELETE_WINDOW", False)),
              protocols + protocolCount);
    XFree(protocols);

    XWMHints* wmHints = XGetWMHints(d, box.window);
    ASSERT_NE(wmHints, nullptr);
    EXPECT_TRUE((wmHints->flags & InputHint) != 0 && wmHints->input == True);
    XFree(wmHints);

    const Rect where = geometryOnRoot(d, box.window);
    XSizeHints sizeHints{};
    long supplied = 0;
    ASSERT_NE(XGetWMNormalHints(d, box.window, &sizeHints, &supplied), 0);
    EXPECT_TRUE((sizeHints.flags & PMinSize) && (sizeHints.flags & PMaxSize));
    EXPECT_EQ(sizeHints.min_width, where.width);
    EXPECT_EQ(sizeHints.max_width, where.width);
    EXPECT_EQ(sizeHints.min_height, where.height);
    EXPECT_EQ(sizeHints.max_height, where.height);
    EXPECT_NEAR(where.x, (1024 - where.width) / 2, 1);
    EXPECT_NEAR(where.y, (768 - where.height) / 2, 1);

    // The whole sentence fits: the box is far wider than its two buttons.
    EXPECT_GT(where.width, 300);
    EXPECT_EQ(box.yes.width, box.no.width);
    EXPECT_LT(box.yes.x, box.no.x);
    const Capture picture(d, {0, 0, 1024, 768});
    EXPECT_TRUE(contains(picture, box.yes, focusRing)) << "Yes does not start focused";
    EXPECT_FALSE(contains(picture, box.no, focusRing));

    // Keys reach it wherever the pointer is, with no window manager running.
    answer("n");
    EXPECT_NE(waitForPictureWindow(d, 20s), None) << program->err();
}

// The buttons are found by their faces, left then right; the labels tell
// which is which: "Yes" has a letter more than "No", so more ink across.
TEST_F(QuestionBox, HasYesOnTheLeftAndNoOnTheRight)
{
    startAndWaitForQuestion({ASK_QUESTION_EXECUTABLE});
    const Capture picture(d, {0, 0, 1024, 768});
    const int leftInk = inkWidth(picture, box.yes);
    const int rightInk = inkWidth(picture, box.no);
    EXPECT_GT(rightInk, 0);
    EXPECT_GT(leftInk, rightInk + 2) << "the left label is " << leftInk << " px wide, the right one " << rightInk
                                     << " px";
}

// Pressed only while the pointer is on the button it went down on, as a
// toolkit's button: sliding off shows the plain face again.
TEST_F(QuestionBox, ShowsTheButtonPressedWhileTheMouseHoldsIt)
{
    startAndWaitForQuestion({ASK_QUESTION_EXECUTABLE});
    const int noX = box.no.x + box.no.width / 2;
    const int noY = box.no.y + box.no.height / 2;
    movePointer(d, noX, noY);
    pressButton(d, true);
    // Between the focus ring and the label only the face shows; the label's
    // antialiasing may hold any grey.
    auto face = [&](const Rect& r) { return Capture(d, r).at(r.width / 8, r.height / 2); };
    EXPECT_TRUE(waitFor(d, 5s, [&] { return face(box.no) == buttonPressed && face(box.yes) == buttonFace; }))
        << "not pressed";
    movePointer(d, noX, box.no.y - 20);
    EXPECT_TRUE(waitFor(d, 5s, [&] { return face(box.no) == buttonFace && face(box.yes) == buttonFace; }))
        << "still pressed with the pointer off it";
    movePointer(d, noX, noY);
    EXPECT_TRUE(waitFor(d, 5s, [&] { return face(box.no) == buttonPressed && face(box.yes) == buttonFace; }))
        << "not pressed again with the pointer back on it";
    pressButton(d, false);
    expectAnswer("no");
}

struct FontCase {
    const char* name;
    std::vector<std::string> serverArgs;
    bool emptyFontconfig;  // no Xft font: the core-font fallback
    int dpi;
    double growth;  // at least
};

// Box widths at each font size, from one run of the box each.
class FontSizing : public QuestionBox {
protected:
    int boxWidth(const std::vector<std::string>& environment)
    {
        start({ASK_QUESTION_EXECUTABLE}, environment);
        waitForQuestion();
        const int width = geometryOnRoot(d, box.window).width;
        typeKey(d, "n");
        EXPECT_TRUE(program->waitForExit(10s));
        return width;
    }
};

class FontSize : public FontSizing, public testing::WithParamInterface<FontCase> {
protected:
    void SetUp() override { startServer(GetParam().serverArgs); }
};

TEST_P(FontSize, GrowsWithTheXftDpiResource)
{
    const ScratchDir scratch;
    std::vector<std::string> environment = environmentFor(*server);
    if (GetParam().emptyFontconfig) {
        environment.push_back(emptyFontconfig(scratch));
    }
    const int atDefault = boxWidth(environment);
    setXftDpi(d, GetParam().dpi);
    const int atMore = boxWidth(environment);
    EXPECT_GT(atMore, atDefault * GetParam().growth)
        << "at the default " << atDefault << " px, at " << GetParam().dpi << " dpi " << atMore << " px";
}

// xfonts-base holds the fixed family in several pixel sizes, 13 and 20 among
// them: 144 dpi asks for 20 where 96 asks for 13.
INSTANTIATE_TEST_SUITE_P(
    Fonts, FontSize,
    testing::Values(FontCase{"Xft", {}, false, 192, 1.5},
                    FontCase{"CoreFixed", {"-fp", "built-ins,/usr/share/fonts/X11/misc"}, true, 144, 1.3}),
    CaseName());

// The core fonts alone, on a screen whose size in millimetres makes 144 dpi:
// the text follows the Xft.dpi resource, and 96 where that is not set.
class CoreFontSize : public FontSizing {
protected:
    void SetUp() override { startServer({"-fp", "built-ins,/usr/share/fonts/X11/misc", "-dpi", "144"}); }
};

TEST_F(CoreFontSize, IsThatOf96DpiWithoutTheXftDpiResource)
{
    const ScratchDir scratch;
    std::vector<std::string> environment = environmentFor(*server);
    environment.push_back(emptyFontconfig(scratch));
    const int unset = boxWidth(environment);
    setXftDpi(d, 96);
    EXPECT_EQ(boxWidth(environment), unset);
}

// The Enter that started the program from a terminal is still down when the
// box comes up, and is released there: that is no answer.
TEST_F(QuestionBox, ReturnHeldFromBeforeAndReleasedInItDoesNotAnswer)
{
    // A key held longer than the repeat delay presses again, as any held key
    // does; a slow start must not turn the held Return into a press.
    XAutoRepeatOff(d);
    start({ASK_QUESTION_EXECUTABLE});
    pressKey(d, "Return", true);
    XSync(d, False);
    ASSERT_EQ(findQuestion(d), None) << "the box came up before Return was down";
    waitForQuestion();
    movePointer(d, 2, 2);
    pressKey(d, "Return", false);
    typeKey(d, "n");
    expectAnswer("no");
}

struct FocusCase {
    const char* name;
    const char* key;
    const char* held = nullptr;  // a modifier held down with it
};

class FocusKey : public QuestionBox, public testing::WithParamInterface<FocusCase> {};

TEST_P(FocusKey, MovesTheRingFromYesToNo)
{
    startAndWaitForQuestion({ASK_QUESTION_EXECUTABLE});
    movePointer(d, 2, 2);
    typeKeys(d, {GetParam().key}, GetParam().held);
    EXPECT_TRUE(waitFor(d, 5s, [&] {
        const Capture picture(d, {0, 0, 1024, 768});
        return contains(picture, box.no, focusRing) && !contains(picture, box.yes, focusRing);
    }));
}

INSTANTIATE_TEST_SUITE_P(Keys, FocusKey,
                         testing::Values(FocusCase{"Tab", "Tab"}, FocusCase{"ShiftTab", "Tab", "Shift_L"},
                                         FocusCase{"Left", "Left"}, FocusCase{"Right", "Right"}, FocusCase{"Up", "Up"},
                                         FocusCase{"Down", "Down"}),
                         CaseName());

struct ReshapeCase {
    const char* name;
    // Each step puts the box x and y away from where it came up, and width
    // and height larger than it came up (even, so its middle is a whole pixel).
    std::vector<Rect> steps;
};

class Reshaped : public QuestionBox, public testing::WithParamInterface<ReshapeCase> {};

// As a window manager that resizes or moves a fixed dialog all the same,
// once and again: after each step the whole content, the text with the icon
// and the buttons, is in the middle as it first came up.
TEST_P(Reshaped, KeepsAllItsContentInTheMiddle)
{
    startAndWaitForQuestion({ASK_QUESTION_EXECUTABLE});
    // The picture to keep is the one with the keyboard's focus ring drawn.
    ASSERT_TRUE(waitFor(d, 5s, [&] { return contains(Capture(d, {0, 0, 1024, 768}), box.yes, focusRing); }));
    const Rect first = geometryOnRoot(d, box.window);
    const Capture content(d, first);
    for (const Rect& step : GetParam().steps) {
        const Rect now{first.x + step.x, first.y + step.y, first.width + step.width, first.height + step.height};
        XMoveResizeWindow(d, box.window, now.x, now.y, static_cast<unsigned>(now.width),
                          static_cast<unsigned>(now.height));
        XSync(d, False);
        const Rect middle{now.x + step.width / 2, now.y + step.height / 2, first.width, first.height};
        EXPECT_TRUE(waitFor(d, 10s,
                            [&] {
                                const Rect r = geometryOnRoot(d, box.window);
                                return r.x == now.x && r.y == now.y && r.width == now.width && r.height == now.height &&
                                       Capture(d, middle) == content;
                            }))
            << "not in the middle after the step to " << now.width << "x" << now.height << "+" << now.x << "+" << now.y;
    }
    typeKey(d, "n");
    expectAnswer("no");
}

INSTANTIATE_TEST_SUITE_P(Steps, Reshaped,
                         testing::Values(ReshapeCase{"ResizedTwice", {{0, 0, 200, 100}, {0, 0, 60, 40}}},
                                         ReshapeCase{"ResizedThenMoved", {{0, 0, 200, 100}, {-150, -100, 200, 100}}},
                                         ReshapeCase{"MovedThenResized", {{-100, -80, 0, 0}, {-100, -80, 120, 60}}}),
                         CaseName());

// X errors caused by another client are not fatal, and a box that is
// destroyed under it counts as No instead of waiting for ever.
TEST_F(QuestionBox, DestroyedByAnotherClientCountsAsNo)
{
    startAndWaitForQuestion({ASK_QUESTION_EXECUTABLE});
    XDestroyWindow(d, box.window);
    XSync(d, False);
    expectAnswer("no");
    expectQuietStderr(program->err());
}

TEST_F(QuestionBox, CountsAsNoWithAReasonWhenItCannotBeShown)
{
    const ScratchDir nowhere;
    std::vector<std::string> environment = environmentWithoutDisplay();
    environment.push_back("DISPLAY=" + absentDisplay(nowhere));
    Program ask({ASK_QUESTION_EXECUTABLE}, environment);
    ASSERT_TRUE(ask.waitForExit(10s));
    EXPECT_EQ(ask.out(), "no\n");
    const std::string err = ask.err();
    EXPECT_NE(err.find("cannot open display"), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

using PointerAction = std::function<void(Display*, const QuestionButtons&)>;

struct AnswerCase {
    const char* name;
    PointerAction pointer;          // first, with the pointer away from the box; nullptr for none
    std::vector<const char*> keys;  // then
    const char* expected;
    const char* held = nullptr;  // a modifier held down while the keys are typed
};

class Answers : public QuestionBox, public testing::WithParamInterface<AnswerCase> {};

TEST_P(Answers, AreYesOrNoAsAUserExpects)
{
    startAndWaitForQuestion({ASK_QUESTION_EXECUTABLE});
    movePointer(d, 2, 2);
    if (GetParam().pointer) {
        GetParam().pointer(d, box);
    }
    typeKeys(d, GetParam().keys, GetParam().held);
    expectAnswer(GetParam().expected);
    EXPECT_EQ(program->err(), "");
}

// Presses the mouse button just inside the top-left corner of one of the
// box's buttons, moves the pointer as move does, and lets go there.
PointerAction pressThenMove(Rect QuestionButtons::*pressed, const PointerAction& move)
{
    return [pressed, move](Display* d, const QuestionButtons& b) {
        movePointer(d, (b.*pressed).x + 2, (b.*pressed).y + 2);
        pressButton(d, true);
        move(d, b);
        pressButton(d, false);
    };
}

INSTANTIATE_TEST_SUITE_P(
    Input, Answers,
    testing::Values(
        AnswerCase{"Y", nullptr, {"y"}, "yes"}, AnswerCase{"ReturnOnTheDefault", nullptr, {"Return"}, "yes"},
        AnswerCase{"KeypadEnter", nullptr, {"KP_Enter"}, "yes"}, AnswerCase{"Space", nullptr, {"space"}, "yes"},
        AnswerCase{"N", nullptr, {"n"}, "no"}, AnswerCase{"Escape", nullptr, {"Escape"}, "no"},
        AnswerCase{"ShiftY", nullptr, {"y"}, "yes", "Shift_L"}, AnswerCase{"ShiftN", nullptr, {"n"}, "no", "Shift_L"},
        AnswerCase{"CapsLockY", nullptr, {"Caps_Lock", "y"}, "yes"},
        AnswerCase{"CapsLockN", nullptr, {"Caps_Lock", "n"}, "no"},
        AnswerCase{"TabThenReturn", nullptr, {"Tab", "Return"}, "no"},
        AnswerCase{"TabTwiceThenReturn", nullptr, {"Tab", "Tab", "Return"}, "yes"},
        AnswerCase{"RightThenSpace", nullptr, {"Right", "space"}, "no"},
        AnswerCase{"RightLeftThenReturn", nullptr, {"Right", "Left", "Return"}, "yes"},
        AnswerCase{"WindowManagerClose",
                   [](Display* d, const QuestionButtons& b) { sendDeleteWindow(d, b.window); },
                   {},
                   "no"},
        AnswerCase{"ClickYes", [](Display* d, const QuestionButtons& b) { click(d, b.yes); }, {}, "yes"},
        AnswerCase{"ClickNo", [](Display* d, const QuestionButtons& b) { click(d, b.no); }, {}, "no"},
        // Only the first button answers, nor does another move the focus:
        // Return then takes the Yes focused from the start.
        AnswerCase{
            "RightClickOnNo", [](Display* d, const QuestionButtons& b) { click(d, b.no, Button3); }, {"Return"}, "yes"},
        AnswerCase{"MiddleClickOnNo",
                   [](Display* d, const QuestionButtons& b) { click(d, b.no, Button2); },
                   {"Return"},
                   "yes"},
        AnswerCase{"WheelOnNo",
                   [](Display* d, const QuestionButtons& b) {
                       click(d, b.no, Button4);
                       click(d, b.no, Button5);
                   },
                   {"Return"},
                   "yes"},
        // A press that leaves the button before the release is no click.
        AnswerCase{
            "PressNoReleaseElsewhere",
            pressThenMove(&QuestionButtons::no,
                          [](Display* d, const QuestionButtons& b) { movePointer(d, b.no.x - 40, b.no.y - 30); }),
            {"y"},
            "yes"},
        AnswerCase{"PressYesReleaseOnNo",
                   pressThenMove(&QuestionButtons::yes,
                                 [](Display* d, const QuestionButtons& b) { movePointer(d, b.no.x + 2, b.no.y + 2); }),
                   {"Return"},
                   "yes"},
        // Clicking a button also moves the focus to it, like any toolkit.
        AnswerCase{
            "ClickedButtonTakesFocus",
            pressThenMove(&QuestionButtons::no, [](Display* d, const QuestionButtons&) { movePointer(d, 2, 2); }),
            {"space"},
            "no"}),
    CaseName());

}  // namespace
