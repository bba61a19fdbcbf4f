// The Windows program under Wine on private Xvfb servers: the question, the
// window or the full-screen picture, the console, Escape, closing the
// window, and the program as the zip delivers it.
#include "case_name.h"
#include "session.h"

#include <algorithm>
#include <filesystem>

using namespace std::chrono_literals;

namespace {

std::string windowsPath(const std::string& unixPath)
{
    std::string path = "Z:" + unixPath;
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

// Wine hands DISPLAY on to the Windows environment, where freeglut would take
// it for the name of a display device; cmd clears it for the program alone.
std::vector<std::string> wineCommand(const std::string& executable)
{
    return {"wine", "cmd", "/c", "set DISPLAY=&& " + windowsPath(executable) + " -gldebug"};
}

// A Windows console ends its lines with CR LF.
std::string withLineFeeds(const std::string& text)
{
    std::string result;
    for (size_t i = 0; i < text.size(); ++i) {
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) {
            result += text[i];
        }
    }
    return result;
}

class WineSession : public Session {
protected:
    void TearDown() override
    {
        if (!prefix.empty()) {
            // After a failure anything of the prefix may be left running.
            if (HasFailure() || (program != nullptr && program->running())) {
                wineserver("-k");
            }
            program.reset();
            wineserver("-w");
            // A prefix takes some hundred megabytes; a failed case's is kept
            // to be looked into.
            if (!HasFailure()) {
                std::filesystem::remove_all(prefix);
            }
        }
        Session::TearDown();
    }

    // Xvfb and a Wine prefix of this case's own, made afresh.
    void startWine(const std::vector<std::string>& serverArgs = {})
    {
        startServer(serverArgs);
        const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(test->test_suite_name()) + "." + test->name();
        std::replace(name.begin(), name.end(), '/', '-');
        prefix = std::string(WINE_PREFIXES) + "/" + name;
        std::filesystem::remove_all(prefix);
        std::filesystem::create_directories(prefix);
        Program boot({"wineboot", "--init"}, environment());
        ASSERT_TRUE(boot.waitForExit(120s)) << "wineboot still runs";
        ASSERT_EQ(boot.exitStatus(), 0) << boot.err();
    }

    std::vector<std::string> environment() const
    {
        std::vector<std::string> e = environmentFor(*server);
        e.push_back("WINEPREFIX=" + prefix);
        e.push_back("WINEDEBUG=-all");
        e.push_back("WINEDLLOVERRIDES=mscoree,mshtml=");  // no offer to install Mono or Gecko
        return e;
    }

    void wineserver(const char* option)
    {
        Program control({"wineserver", option}, environment());
        EXPECT_TRUE(control.waitForExit(60s)) << "wineserver " << option << " still runs";
    }

    void startProgram(const std::string& executable = VANTRELLE_WINDOWS_EXECUTABLE)
    {
        start(wineCommand(executable), environment());
    }

    std::string console() const override { return withLineFeeds(program->out()); }

    // Waits for the message box, which comes before anything else of the
    // program's, and answers it with a key; with no window manager keys go
    // to the window under the pointer.
    void answerTheMessageBox(const char* key)
    {
        Window question = None;
        ASSERT_TRUE(waitFor(d, 60s, [&] { return (question = findQuestion(d)) != None; }))
            << "no question box; stderr: " << program->err();
        EXPECT_FALSE(anyWindowNamed(d, facts::windowTitle)) << "the window came before the question";
        EXPECT_EQ(program->out(), "") << "the report came before the question";
        const Rect where = geometryOnRoot(d, question);
        movePointer(d, where.x + where.width / 2, where.y + where.height / 2);
        typeKey(d, key);
    }

    // Waits for the titled window, 350 x 350 with the picture in it, and
    // puts the pointer there. With no window manager Wine leaves the frame
    // out of the X window, which is the client area alone.
    void waitForWindow()
    {
        window = waitForPictureWindow(d, 30s);
        ASSERT_NE(window, None) << "no window; stderr: " << program->err();
        const Rect where = geometryOnRoot(d, window);
        EXPECT_EQ(where.width, facts::window.width);
        EXPECT_EQ(where.height, facts::window.height);
        movePointerInto(d, where);
        expectTriangle();
        expectOnlyTheReport();
    }

    // freeglut's warnings that the case expects; they are left out of what
    // the checks for a quiet standard error see.
    std::string diagnostics() const override
    {
        std::string err = withLineFeeds(program->err());
        for (const std::string& line : expectedWarnings) {
            const size_t at = err.find(line);
            EXPECT_NE(at, std::string::npos) << "expected on stderr: " << line << "\nstderr: " << err;
            if (at != std::string::npos) {
                err.erase(at, line.size());
            }
        }
        return err;
    }

    std::vector<std::string> expectedWarnings;
    std::string prefix;
};

struct WindowCase {
    const char* name;
    const char* key;
    std::string warning;  // freeglut's, on standard error; empty for none
};

class WindowedUnderWine : public WineSession, public testing::WithParamInterface<WindowCase> {};

// N, and Return (Yes) on a 1024 x 768 screen where Wine cannot set 640 x 480,
// both end in the window. After Yes freeglut says on standard error that it
// cannot set the mode, which shows that the program asked for it.
TEST_P(WindowedUnderWine, OpensTheTitledWindowAndEscapeQuits)
{
    if (!GetParam().warning.empty()) {
        expectedWarnings.push_back(std::string("freeglut (") + windowsPath(VANTRELLE_WINDOWS_EXECUTABLE) +
                                   "): " + GetParam().warning + "\n");
    }
    ASSERT_NO_FATAL_FAILURE(startWine());
    startProgram();
    ASSERT_NO_FATAL_FAILURE(answerTheMessageBox(GetParam().key));
    ASSERT_NO_FATAL_FAILURE(waitForWindow());
    expectEscapeQuits();
}

INSTANTIATE_TEST_SUITE_P(Answers, WindowedUnderWine,
                         testing::Values(WindowCase{"KeyN", "n", ""},
                                         WindowCase{"YesWithNoGameMode", "Return",
                                                    "The graphics mode is not supported. Problem with requested "
                                                    "mode: " +
                                                        facts::gameModeString + "@0"}),
                         CaseName());

using UnderWine = WineSession;

TEST_F(UnderWine, YesOnA640x480ScreenGoesFullScreen)
{
    const Rect& mode = facts::gameMode;
    ASSERT_NO_FATAL_FAILURE(
        startWine({"-screen", "0", std::to_string(mode.width) + "x" + std::to_string(mode.height) + "x24"}));
    startProgram();
    ASSERT_NO_FATAL_FAILURE(answerTheMessageBox("Return"));
    EXPECT_EQ(waitForTriangle(d, mode, 30s), "") << "stderr: " << program->err();
    EXPECT_FALSE(anyWindowNamed(d, facts::windowTitle));
    const std::vector<Window> shown = viewableTopLevels(d);
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [&](Window w) {
        const Rect r = geometryOnRoot(d, w);
        return r.x == mode.x && r.y == mode.y && r.width == mode.width && r.height == mode.height;
    })) << "no window covers the screen";
    movePointer(d, mode.width / 2, mode.height / 2);
    expectEscapeQuits();
}

TEST_F(UnderWine, ClosingTheWindowEndsWithoutTheBanner)
{
    ASSERT_NO_FATAL_FAILURE(startWine());
    startProgram();
    ASSERT_NO_FATAL_FAILURE(answerTheMessageBox("n"));
    ASSERT_NO_FATAL_FAILURE(waitForWindow());
    sendDeleteWindow(d, window);
    ASSERT_TRUE(program->waitForExit(20s)) << "still running after the close";
    expectOnlyTheReport();
    expectQuietStderr(diagnostics());
}

// The zip as a user gets it: made by cpack from the windows build tree,
// unpacked into a scratch folder, and the program in it run.
TEST_F(UnderWine, TheZipHoldsTheProgramAndItsTextsAndThatProgramRuns)
{
    const std::string tree = std::filesystem::path(VANTRELLE_WINDOWS_EXECUTABLE).parent_path();
    const ScratchDir scratch;
    const std::string out = scratch.path() + "/out";
    const std::string unpacked = scratch.path() + "/unpacked";
    std::filesystem::create_directories(unpacked);
    for (const std::vector<std::string>& step :
         {std::vector<std::string>{CPACK_COMMAND, "--config", tree + "/CPackConfig.cmake", "-G", "ZIP", "-B", out},
          std::vector<std::string>{CMAKE_COMMAND, "-E", "chdir", unpacked, CMAKE_COMMAND, "-E", "tar", "xf",
                                   out + "/vantrelle-1.0.0-win64.zip"}}) {
        Program tool(step, environmentWithoutDisplay());
        ASSERT_TRUE(tool.waitForExit(120s)) << step[0] << " still runs";
        ASSERT_EQ(tool.exitStatus(), 0) << tool.out() << tool.err();
    }
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(unpacked)) {
        files.push_back(std::filesystem::relative(entry.path(), unpacked).string());
    }
    std::sort(files.begin(), files.end());
    const std::string folder = "vantrelle-1.0.0-win64";
    const std::vector<std::string> expected = {folder, folder + "/LICENSE", folder + "/README.md",
                                               folder + "/freeglut-COPYING.txt", folder + "/vantrelle.exe"};
    EXPECT_EQ(files, expected);

    ASSERT_NO_FATAL_FAILURE(startWine());
    startProgram(unpacked + "/" + folder + "/vantrelle.exe");
    ASSERT_NO_FATAL_FAILURE(answerTheMessageBox("n"));
    ASSERT_NO_FATAL_FAILURE(waitForWindow());
    expectEscapeQuits();
}

}  // namespace
