// The Windows program under Wine on private Xvfb servers, and the zip as a user unpacks it.
//
// The question, the window or the full-screen picture, the console and
// standard error, Escape, closing the window, and the program the zip holds.
#include "case_name.h"
#include "session.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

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
std::vector<std::string> wineCommand(const std::string& executable, const std::string& arguments = "")
{
    return {"wine", "cmd", "/c",
            "set DISPLAY=&& " + windowsPath(executable) + " -gldebug" + (arguments.empty() ? "" : " " + arguments)};
}

// What the wine command itself may say on a 64-bit-only installation,
// which is none of the program's.
const std::string wine32Notice =
    "it looks like wine32 is missing, you should install it.\n"
    "multiarch needs to be enabled first.  as root, please\n"
    "execute \"dpkg --add-architecture i386 && apt-get update &&\n"
    "apt-get install wine32:i386\"\n";

std::string withoutWinesOwnLines(std::string err)
{
    for (size_t at; (at = err.find(wine32Notice)) != std::string::npos;) {
        err.erase(at, wine32Notice.size());
    }
    return err;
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

    void startProgram(const std::string& executable = VANTRELLE_WINDOWS_EXECUTABLE, const std::string& arguments = "")
    {
        start(wineCommand(executable, arguments), environment());
    }

    // The scale that Windows' display settings set, in dots per inch (96
    // for 100 %); the prefix's processes are ended first, so that those the
    // program starts read it afresh.
    void setScreenDpi(int dpi)
    {
        Program reg({"wine", "reg", "add", R"(HKCU\Control Panel\Desktop)", "/v", "LogPixels", "/t", "REG_DWORD", "/d",
                     std::to_string(dpi), "/f"},
                    environment());
        ASSERT_TRUE(reg.waitForExit(60s)) << "reg still runs";
        ASSERT_EQ(reg.exitStatus(), 0) << reg.err();
        wineserver("-w");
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
    std::string arguments;  // the program's, after -gldebug
    int dpi;                // 0 for Wine's default, 96
    std::string warning;    // freeglut's, on standard error; empty for none
};

class WindowedUnderWine : public WineSession, public testing::WithParamInterface<WindowCase> {};

// Each ends in the 350 x 350 window with nothing else on standard error, not
// a word from Wine's console aside.
TEST_P(WindowedUnderWine, OpensTheTitledWindowAndEscapeQuits)
{
    if (!GetParam().warning.empty()) {
        expectedWarnings.push_back(std::string("freeglut (") + windowsPath(VANTRELLE_WINDOWS_EXECUTABLE) +
                                   "): " + GetParam().warning + "\n");
    }
    ASSERT_NO_FATAL_FAILURE(startWine());
    if (GetParam().dpi != 0) {
        ASSERT_NO_FATAL_FAILURE(setScreenDpi(GetParam().dpi));
    }
    startProgram(VANTRELLE_WINDOWS_EXECUTABLE, GetParam().arguments);
    ASSERT_NO_FATAL_FAILURE(answerTheMessageBox(GetParam().key));
    ASSERT_NO_FATAL_FAILURE(waitForWindow());
    expectEscapeQuits();
    EXPECT_EQ(withoutWinesOwnLines(diagnostics()), "");
}

// Return (Yes) on a 1024 x 768 screen, where Wine cannot set 640 x 480,
// goes on as after No without a word, though freeglut warns that it cannot
// set the mode. Its other warnings come through as it prints them, such as
// the one about a display device that does not exist. At 150 % the window
// keeps its size in pixels, as the program asks Windows to let it.
INSTANTIATE_TEST_SUITE_P(
    Answers, WindowedUnderWine,
    testing::Values(WindowCase{"KeyN", "n", "", 0, ""}, WindowCase{"YesWithNoGameMode", "Return", "", 0, ""},
                    WindowCase{"KeyNAt144Dpi", "n", "", 144, ""},
                    WindowCase{"KeyNWithAnUnknownDisplayDevice", "n", "-display NoSuchDevice", 0,
                               "fgPlatformInitialize: CreateDC failed, Screen size info may be incorrect\n"
                               "This is quite likely caused by a bad '-display' parameter"}),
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
    EXPECT_EQ(program->exitStatus(), 0);
    expectOnlyTheReport();
    expectQuietStderr(diagnostics());
}

// What keeps a text from reading right in Notepad and other Windows
// editors, or "" for none: a line end without CR, or a byte that is neither
// printable ASCII nor a tab.
std::string textProblem(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(file)), {});
    if (text.empty()) {
        return "empty or unreadable";
    }
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n' && (i == 0 || text[i - 1] != '\r')) {
            return "a line feed without CR at byte " + std::to_string(i);
        }
        if (c == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')) {
            return "a CR without line feed at byte " + std::to_string(i);
        }
        if (c != '\r' && c != '\n' && c != '\t' && (c < ' ' || c > '~')) {
            return "byte " + std::to_string(static_cast<unsigned char>(c)) + " at " + std::to_string(i);
        }
    }
    return "";
}

// The zip as a user gets it: made by cpack from the windows build tree,
// unpacked into a scratch folder, its texts plain and with CR LF line ends,
// and the program in it run.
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
                                   out + "/vantrelle-" VANTRELLE_VERSION "-win64.zip"}}) {
        Program tool(step, environmentWithoutDisplay());
        ASSERT_TRUE(tool.waitForExit(120s)) << step[0] << " still runs";
        ASSERT_EQ(tool.exitStatus(), 0) << tool.out() << tool.err();
    }
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(unpacked)) {
        files.push_back(std::filesystem::relative(entry.path(), unpacked).string());
    }
    std::sort(files.begin(), files.end());
    const std::string folder = "vantrelle-" VANTRELLE_VERSION "-win64";
    const std::vector<std::string> texts = {"LICENSE.txt", "README.txt", "freeglut-COPYING.txt"};
    std::vector<std::string> expected = {folder};
    for (const std::string& text : texts) {
        expected.push_back(folder + "/" + text);
    }
    expected.push_back(folder + "/vantrelle.exe");
    EXPECT_EQ(files, expected);
    for (const std::string& text : texts) {
        EXPECT_EQ(textProblem(unpacked + "/" + folder + "/" + text), "") << text;
    }

    ASSERT_NO_FATAL_FAILURE(startWine());
    startProgram(unpacked + "/" + folder + "/vantrelle.exe");
    ASSERT_NO_FATAL_FAILURE(answerTheMessageBox("n"));
    ASSERT_NO_FATAL_FAILURE(waitForWindow());
    expectEscapeQuits();
}

}  // namespace
