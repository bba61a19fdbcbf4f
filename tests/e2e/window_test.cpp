// The windowed program on Xvfb: its window, its picture at several shapes,
// its keys and its ways of ending.
#include "case_name.h"
#include "session.h"
#include "under_test.h"

namespace {

class WindowedProgram : public Session {
protected:
    void SetUp() override { startServer(); }
};

struct AnswerCase {
    const char* name;
    const char* key;  // nullptr: click No
};

class AnyAnswerOnXvfb : public WindowedProgram, public testing::WithParamInterface<AnswerCase> {};

// Xvfb cannot switch modes, so Yes ends in the same window as No.
TEST_P(AnyAnswerOnXvfb, OpensTheTitledWindowAt100x100Sized350x350)
{
    start(vantrelleCommand());
    answerAndWaitForPicture([&] {
        if (GetParam().key != nullptr) {
            typeKey(d, GetParam().key);
        } else {
            click(d, box.no.x + box.no.width / 2, box.no.y + box.no.height / 2);
        }
    });
    const Rect r = geometryOnRoot(d, window);
    EXPECT_EQ(r.x, 100);
    EXPECT_EQ(r.y, 100);
    EXPECT_EQ(r.width, 350);
    EXPECT_EQ(r.height, 350);
    EXPECT_EQ(viewableTopLevels(d), std::vector<Window>{window}) << "the question box is still up";
    expectEscapeQuits();
}

INSTANTIATE_TEST_SUITE_P(Answers, AnyAnswerOnXvfb,
                         testing::Values(AnswerCase{"KeyN", "n"}, AnswerCase{"ClickNo", nullptr},
                                         AnswerCase{"YesWithNoGameMode", "y"}),
                         CaseName());

struct ShapeCase {
    const char* name;
    int width;
    int height;
};

class Shapes : public WindowedProgram, public testing::WithParamInterface<ShapeCase> {};

TEST_P(Shapes, KeepTheTriangleInProportion)
{
    start(vantrelleCommand());
    answerNoAndWaitForPicture();
    resize(GetParam().width, GetParam().height);
    expectTriangle();
}

INSTANTIATE_TEST_SUITE_P(Resize, Shapes,
                         testing::Values(ShapeCase{"Wide", 700, 250}, ShapeCase{"Tall", 280, 620},
                                         ShapeCase{"Small", 120, 90}),
                         CaseName());

// GLUT takes -display out of the arguments before the box is asked; the
// box must still come up on that display, with no DISPLAY set at all.
TEST_F(WindowedProgram, UsesTheDisplayOptionForTheQuestionAndTheWindow)
{
    start(vantrelleCommand({"-display", server->name(), "an-argument", "--no-such-option"}),
          environmentWithoutDisplay());
    answerNoAndWaitForPicture();
    expectEscapeQuits();
}

TEST_F(WindowedProgram, RedrawsTheSamePictureAfterResizingBack)
{
    start(vantrelleCommand());
    answerNoAndWaitForPicture();
    const Capture first(d, geometryOnRoot(d, window));
    resize(500, 200);
    expectTriangle();
    resize(350, 350);
    EXPECT_TRUE(waitFor(d, 10s, [&] { return Capture(d, geometryOnRoot(d, window)) == first; }));
}

TEST_F(WindowedProgram, IgnoresEveryKeyButEscape)
{
    start(vantrelleCommand());
    answerNoAndWaitForPicture();
    const Capture before(d, geometryOnRoot(d, window));
    for (const char* key : {"Return", "KP_Enter", "space", "q", "Q", "a", "BackSpace", "Tab", "Left", "F1", "Delete"}) {
        typeKey(d, key);
    }
    expectSamePictureAfterRedraw(before);
    EXPECT_TRUE(program->running());
    EXPECT_TRUE(std::regex_match(program->out(), report)) << program->out();
    expectEscapeQuits();
}

TEST_F(WindowedProgram, ClosedByTheWindowManagerEndsWithoutTheBanner)
{
    start(vantrelleCommand());
    answerNoAndWaitForPicture();
    sendDeleteWindow(d, window);
    ASSERT_TRUE(program->waitForExit(10s));
    EXPECT_TRUE(program->exitedNormally()) << "ended by signal " << program->termSignal();
    EXPECT_TRUE(std::regex_match(program->out(), report)) << program->out();
    expectQuietStderr(program->err());
}

}  // namespace
