// Faults around the program, tried on purpose: what a user sees when the
// server goes away, when there is no display, with a bare server, under a
// flood of input, with GLUT's own options, and on Control-C or a close.

#include "case_name.h"
#include "session.h"
#include "under_test.h"

#include <csignal>
#include <random>

using namespace std::chrono_literals;

namespace {

bool hasBanner(const std::string& out)
{
    return out.find(facts::banner) != std::string::npos;
}

using Faults = Session;

struct ServerLossCase {
    const char* name;
    bool withWindow;  // the window is up, not the question
};

class ServerGoesAway : public Faults, public testing::WithParamInterface<ServerLossCase> {};

TEST_P(ServerGoesAway, EndsTheProgramPromptlyWithAReason)
{
    startServer();
    start(vantrelleCommand());
    // The loss has to strike at a known point. Waiting for the picture or the question first means
    // that the program is connected and busy with its window when the server goes, not still
    // starting up.
    if (GetParam().withWindow) {
        answerNoAndWaitForPicture();
    } else {
        waitForQuestion();
    }
    server.reset();
    // An assertion and not an expectation: the exit status and signal read below mean something
    // only once the program has ended.
    ASSERT_TRUE(program->waitForExit(3s)) << "still running 3 s after the server went away";
    EXPECT_TRUE(program->exitedNormally()) << "ended by signal " << program->termSignal();
    EXPECT_NE(program->exitStatus(), 0);
    EXPECT_NE(program->err().find("X"), std::string::npos) << "no reason given: " << program->err();
    EXPECT_FALSE(hasBanner(program->out()));
    // The report is expected only in the window case. In the other case the question is still
    // unanswered when the server goes, so the program has not got that far.
    if (GetParam().withWindow) {
        expectOnlyTheReport();
    }
}

INSTANTIATE_TEST_SUITE_P(While, ServerGoesAway,
                         testing::Values(ServerLossCase{"TheQuestionIsUp", false},
                                         ServerLossCase{"TheWindowIsUp", true}),
                         CaseName());

struct NoDisplayCase {
    const char* name;
    bool displayOption;  // -display names a server that does not exist; otherwise no display is named at all
};

class NoDisplay : public Faults, public testing::WithParamInterface<NoDisplayCase> {};

TEST_P(NoDisplay, EndsWithGlutsErrorAndNoQuestionWaiting)
{
    // Declared before the program and so destroyed after it: the directory behind the absent
    // display's name lasts for the whole run.
    const ScratchDir nowhere;
    const std::vector<std::string> args = GetParam().displayOption
                                              ? std::vector<std::string>{"-display", absentDisplay(nowhere)}
                                              : std::vector<std::string>{};
    // Started directly and not through start(), because this test has no server. The environment
    // names no display either, so only the -display argument can tell the two cases apart.
    Program lonely(vantrelleCommand(args), environmentWithoutDisplay());
    ASSERT_TRUE(lonely.waitForExit(10s)) << "waiting for nobody";
    EXPECT_TRUE(lonely.exitedNormally());
    EXPECT_NE(lonely.exitStatus(), 0);
    EXPECT_NE(lonely.err().find("failed to open display"), std::string::npos) << lonely.err();
    // Nothing at all on standard output: the failed display ends the program before it prints
    // anything.
    EXPECT_EQ(lonely.out(), "");
}

INSTANTIATE_TEST_SUITE_P(Displays, NoDisplay,
                         testing::Values(NoDisplayCase{"NoneNamed", false}, NoDisplayCase{"NoSuchServer", true}),
                         CaseName());

struct ManagedBoxCase {
    const char* name;
    bool close;  // close it through the window manager instead of typing Y
    const char* expected;
};

class QuestionUnderOpenbox : public Faults, public testing::WithParamInterface<ManagedBoxCase> {};

TEST_P(QuestionUnderOpenbox, GetsTheKeysAndAClosingAnswersNo)
{
    startServer();
    // The manager has to be up before the box is mapped, so that it handles the box from its first
    // appearance and does not have to adopt a window already shown.
    startWindowManager();
    start({ASK_QUESTION_EXECUTABLE});
    waitForQuestion();
    if (GetParam().close) {
        askWindowManagerToClose(d, box.window);
    } else {
        answer("y");
    }
    expectAnswer(GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Answers, QuestionUnderOpenbox,
                         testing::Values(ManagedBoxCase{"KeyWithThePointerAway", false, "yes"},
                                         ManagedBoxCase{"ClosedByTheWindowManager", true, "no"}),
                         CaseName());

TEST_F(Faults, QuestionShowsWithOnlyTheServersBuiltInFonts)
{
    // The font path holds only the fonts compiled into the server, so no font directory of the
    // machine can help the box out.
    startServer({"-fp", "built-ins"});
    const ScratchDir scratch;
    // Has to follow startServer(), since it dereferences server. The entry for the empty font
    // configuration is then added to that server's environment, and scratch stays alive until the
    // test ends.
    std::vector<std::string> environment = environmentFor(*server);
    environment.push_back(emptyFontconfig(scratch));
    start({ASK_QUESTION_EXECUTABLE}, environment);
    waitForQuestion();
    // The labels differ in length, yet the buttons must match in width, whichever font was found.
    EXPECT_EQ(box.yes.width, box.no.width);
    typeKey(d, "n");
    expectAnswer("no");
    EXPECT_EQ(program->err(), "");
}

TEST_F(Faults, AKeyFloodChangesNothing)
{
    startServer();
    start(vantrelleCommand());
    answerNoAndWaitForPicture();
    const Capture before(d, geometryOnRoot(d, window));

    // Escape is left out on purpose: it quits the program, which the last check of this test
    // relies on. Any key added here must be one that the program ignores.
    const char* const keys[] = {"a",     "q",      "Q",         "z",      "1",    "0",       "Return",   "KP_Enter",
                                "space", "Tab",    "BackSpace", "Delete", "Left", "Right",   "Up",       "Down",
                                "F1",    "F5",     "F12",       "Home",   "End",  "Prior",   "Next",     "Insert",
                                "comma", "period", "slash",     "minus",  "KP_5", "Shift_L", "Control_L"};
    // The fixed seed makes a failing flood repeatable with the same standard library.
    std::mt19937 random(2026);
    // Both bounds are inclusive, hence the minus one: 31 keys give indexes 0 to 30.
    std::uniform_int_distribution<size_t> pick(0, std::size(keys) - 1);
    for (int i = 0; i < 2000; ++i) {
        typeKey(d, keys[pick(random)]);
    }
    expectSamePictureAfterRedraw(before);
    EXPECT_TRUE(program->running());
    expectOnlyTheReport();
    expectEscapeQuits();
}

TEST_F(Faults, AResizeStormEndsInTheRightPicture)
{
    startServer();
    start(vantrelleCommand());
    answerNoAndWaitForPicture();
    std::mt19937 random(22);
    // The range starts at 1 because X refuses a window with a zero side.
    std::uniform_int_distribution<int> side(1, 1600);
    std::vector<std::pair<int, int>> sizes = {{1, 1}, {1600, 1}, {1, 1600}, {1600, 40}, {40, 1600}};
    // The 5 extreme shapes and 294 random sizes make 299, and the fixed size added after the loop
    // makes 300.
    while (sizes.size() < 299) {
        sizes.emplace_back(side(random), side(random));
    }
    // Has to stay last: the wait below looks for exactly 420 by 300, and the triangle is checked
    // at that size.
    sizes.emplace_back(420, 300);
    for (const auto& [w, h] : sizes) {
        // The requests go out with no wait between them, so resize events can pile up faster than
        // the program draws.
        XResizeWindow(d, window, static_cast<unsigned>(w), static_cast<unsigned>(h));
    }
    // Xlib may still hold requests in its buffer. This sends them and returns once the server has
    // handled them all, though the program may still be catching up.
    XSync(d, False);
    ASSERT_TRUE(waitFor(d, 10s, [&] {
        const Rect r = geometryOnRoot(d, window);
        return r.width == 420 && r.height == 300;
    }));
    expectTriangle();
    EXPECT_TRUE(program->running());
    expectEscapeQuits();
}

struct OptionCase {
    const char* name;
    std::vector<std::string> args;
    const char* glutMessage;  // nullptr: the program works as without the option
};

class GlutOptions : public Faults, public testing::WithParamInterface<OptionCase> {};

TEST_P(GlutOptions, AreTakenByGlutAndTheRestIgnored)
{
    startServer();
    start(vantrelleCommand(GetParam().args));
    if (GetParam().glutMessage != nullptr) {
        // Where GLUT cannot go on, it ends the program with its own message:
        // before the question for a bad command line, after it for a context.
        if (waitFor(d, 10s, [&] { return !program->running() || findQuestion(d) != None; }) && program->running()) {
            // The wait above also succeeds when the program has ended, so its second check of
            // running() leads here only with the question up. Without the No, the program would
            // sit at the question and never reach the context that GLUT fails to make.
            waitForQuestion();
            typeKey(d, "n");
        }
        ASSERT_TRUE(program->waitForExit(10s));
        EXPECT_TRUE(program->exitedNormally());
        EXPECT_NE(program->exitStatus(), 0);
        EXPECT_NE(program->err().find(GetParam().glutMessage), std::string::npos) << program->err();
        return;
    }
    answerNoAndWaitForPicture();
    const Rect r = geometryOnRoot(d, window);
    // This holds for the Geometry case too: 200x120 is asked for, but the window still has the
    // program's own size.
    EXPECT_EQ(r.width, facts::window.width);
    EXPECT_EQ(r.height, facts::window.height);
    expectEscapeQuits();
    // freeglut starts its own warnings and errors with this text, so an option that works must not
    // have drawn one.
    EXPECT_EQ(program->err().find("freeglut ("), std::string::npos) << program->err();
}

INSTANTIATE_TEST_SUITE_P(
    CommandLines, GlutOptions,
    testing::Values(OptionCase{"Geometry", {"-geometry", "200x120+10+10"}, nullptr},
                    OptionCase{"Direct", {"-direct"}, nullptr}, OptionCase{"Sync", {"-sync"}, nullptr},
                    OptionCase{"UnknownArguments", {"--fullscreen", "extra", "-x"}, nullptr},
                    OptionCase{"IndirectWithoutIndirectGlx", {"-indirect"}, "Unable to create OpenGL"},
                    OptionCase{"DisplayWithoutValue", {"-display"}, "-display parameter must be followed"},
                    OptionCase{"GeometryWithoutValue", {"-geometry"}, "-geometry parameter must be followed"}),
    CaseName());

TEST_F(Faults, ControlCEndsWithoutTheBannerAndKeepsTheReport)
{
    startServer();
    start(vantrelleCommand());
    answerNoAndWaitForPicture();
    program->signal(SIGINT);
    ASSERT_TRUE(program->waitForExit(5s));
    // The program has to die of the signal itself. A handler that caught it and called exit would
    // fail here, even with a nonzero status.
    EXPECT_FALSE(program->exitedNormally());
    EXPECT_EQ(program->termSignal(), SIGINT);
    // Death by a signal flushes no stdio buffers, so the report can be seen here only if it was
    // written out before the signal came.
    expectOnlyTheReport();
}

TEST_F(Faults, ClosingTheWindowUnderOpenboxEndsWithoutTheBanner)
{
    startServer();
    startWindowManager();
    start(vantrelleCommand());
    answerNoAndWaitForPicture();
    askWindowManagerToClose(d, window);
    // A fatal failure inside a helper returns only from the helper. The wrapper stops the test as
    // well, so the output is not judged after a failed exit.
    ASSERT_NO_FATAL_FAILURE(expectExitStatus(0, "the close"));
    expectOnlyTheReport();
}

}  // namespace
