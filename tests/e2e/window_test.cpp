// The windowed program on Xvfb: its window, its picture at several shapes,
// its keys and its ways of ending.

// gtest comes before Xlib, whose macros (None, Bool) clash with its names.
#include <gtest/gtest.h>

#include "case_name.h"
#include "drive.h"
#include "under_test.h"

#include <X11/Xutil.h>

#include <memory>
#include <regex>

namespace {

const char* const title = "Example Vantrelle (Oskerand Maudrin)";
const char* const banner = "\nAuteur: Maudrin Oskerand\nhttps://oskerand-maudrin.example/\n";

// Three driver lines as the driver gives them, then the key help.
const std::regex report("[^\n]+\n[^\n]+\n[^\n]+\n\nTouches :\n\tESC - Quitter\n");

// What freeglut (-gldebug included) and Xlib print when they end or warn.
void expectQuietStderr(const std::string& err)
{
    for (const char* sign : {"freeglut (", "X Error", "X connection", "GL error"}) {
        EXPECT_EQ(err.find(sign), std::string::npos) << err;
    }
}

class WindowedProgram : public testing::Test {
protected:
    void SetUp() override
    {
        server = std::make_unique<XServer>(XServer::Kind::xvfb);
        ASSERT_EQ(server->failure(), "");
        d = server->display();
    }

    void TearDown() override
    {
        program.reset();
        server.reset();
    }

    // Starts the program and gives the answer; then waits for the window.
    void startAndAnswer(const std::function<void(const QuestionButtons& box)>& answer,
                        const std::vector<std::string>& command = vantrelleCommand(),
                        const std::vector<std::string>& environment = {})
    {
        program = std::make_unique<Program>(command, environment.empty() ? environmentFor(*server) : environment);
        QuestionButtons box;
        ASSERT_TRUE(waitFor(d, 20s, [&] {
            const Window w = findWindow(d, "Start FullScreen?");
            return w != None && findQuestionButtons(d, w, box);
        })) << program->err();
        answer(box);
        ASSERT_TRUE(waitFor(d, 20s, [&] { return (window = findWindow(d, title)) != None; })) << program->err();
        // With no window manager, keys go to the window under the pointer.
        const Rect where = geometryOnRoot(d, window);
        movePointer(d, where.x + 5, where.y + 5);
    }

    void startAnsweringNo()
    {
        startAndAnswer([&](const QuestionButtons&) { typeKey(d, "n"); });
    }

    // Waits for the picture to be right for the window's present size.
    void expectTriangle()
    {
        std::string problem;
        const bool right = waitFor(d, 10s, [&] {
            problem = triangleProblem(Capture(d, geometryOnRoot(d, window)));
            return problem.empty();
        });
        EXPECT_TRUE(right) << problem;
    }

    void resize(int width, int height)
    {
        XResizeWindow(d, window, static_cast<unsigned>(width), static_cast<unsigned>(height));
        XSync(d, False);
        ASSERT_TRUE(waitFor(d, 10s, [&] {
            const Rect r = geometryOnRoot(d, window);
            return r.width == width && r.height == height;
        }));
    }

    void expectEscapeQuits()
    {
        typeKey(d, "Escape");
        ASSERT_TRUE(program->waitForExit(10s)) << "still running after Escape";
        EXPECT_TRUE(program->exitedNormally()) << "ended by signal " << program->termSignal();
        EXPECT_EQ(program->exitStatus(), 1);
        const std::string out = program->out();
        ASSERT_GE(out.size(), std::string(banner).size());
        const std::string head = out.substr(0, out.size() - std::string(banner).size());
        EXPECT_TRUE(std::regex_match(head, report)) << out;
        EXPECT_EQ(out.substr(head.size()), banner);
        expectQuietStderr(program->err());
    }

    std::unique_ptr<XServer> server;
    Display* d = nullptr;
    std::unique_ptr<Program> program;
    Window window = None;
};

struct AnswerCase {
    const char* name;
    const char* key;  // nullptr: click the box's No side
};

class AnyAnswerOnXvfb : public WindowedProgram, public testing::WithParamInterface<AnswerCase> {};

// Xvfb cannot switch modes, so Yes ends in the same window as No.
TEST_P(AnyAnswerOnXvfb, OpensTheTitledWindowAt100x100Sized350x350)
{
    startAndAnswer([&](const QuestionButtons& box) {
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
    expectTriangle();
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
    startAnsweringNo();
    expectTriangle();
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
    std::vector<std::string> environment;
    for (const std::string& variable : environmentFor(*server)) {
        if (variable.rfind("DISPLAY=", 0) != 0) {
            environment.push_back(variable);
        }
    }
    startAndAnswer([&](const QuestionButtons&) { typeKey(d, "n"); },
                   vantrelleCommand({"-display", server->name(), "an-argument", "--no-such-option"}), environment);
    expectTriangle();
    expectEscapeQuits();
}

TEST_F(WindowedProgram, RedrawsTheSamePictureAfterResizingBack)
{
    startAnsweringNo();
    expectTriangle();
    const Capture first(d, geometryOnRoot(d, window));
    resize(500, 200);
    expectTriangle();
    resize(350, 350);
    EXPECT_TRUE(waitFor(d, 10s, [&] { return Capture(d, geometryOnRoot(d, window)) == first; }));
}

TEST_F(WindowedProgram, IgnoresEveryKeyButEscape)
{
    startAnsweringNo();
    expectTriangle();
    const Rect where = geometryOnRoot(d, window);
    const Capture before(d, where);

    for (const char* key : {"Return", "KP_Enter", "space", "q", "Q", "a", "BackSpace", "Tab", "Left", "F1", "Delete"}) {
        typeKey(d, key);
    }
    // Cover the picture and uncover it: once it is drawn again, the program
    // has handled every key sent before.
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.background_pixel = WhitePixel(d, DefaultScreen(d));
    const Window cover = XCreateWindow(d, DefaultRootWindow(d), where.x, where.y, static_cast<unsigned>(where.width),
                                       static_cast<unsigned>(where.height), 0, CopyFromParent, InputOutput,
                                       CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
    XMapRaised(d, cover);
    XSync(d, False);
    ASSERT_TRUE(waitFor(d, 5s, [&] { return Capture(d, where).at(1, 1) == Rgb{255, 255, 255}; }));
    XDestroyWindow(d, cover);
    XSync(d, False);

    EXPECT_TRUE(waitFor(d, 10s, [&] { return Capture(d, where) == before; })) << "the picture changed";
    EXPECT_TRUE(program->running());
    EXPECT_TRUE(std::regex_match(program->out(), report)) << program->out();
    expectEscapeQuits();
}

TEST_F(WindowedProgram, ClosedByTheWindowManagerEndsWithoutTheBanner)
{
    startAnsweringNo();
    expectTriangle();
    sendDeleteWindow(d, window);
    ASSERT_TRUE(program->waitForExit(10s));
    EXPECT_TRUE(program->exitedNormally()) << "ended by signal " << program->termSignal();
    EXPECT_TRUE(std::regex_match(program->out(), report)) << program->out();
    expectQuietStderr(program->err());
}

}  // namespace
