// Whatever ends the program in the game mode, the display is left as it was:
// each way out tried on Xorg's dummy driver after Yes, then the mode, the
// grabs and the program's processes looked at from outside.

// gtest comes before Xlib, whose macros (None, Bool) clash with its names.
#include <gtest/gtest.h>

#include "case_name.h"
#include "drive.h"
#include "modes.h"
#include "session.h"
#include "under_test.h"

#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>

using namespace std::chrono_literals;

namespace {

const DisplayMode desktopMode{1024, 768};
const DisplayMode gameMode{facts::gameMode.width, facts::gameMode.height};

// What a way out acts on: the running program, its game-mode window, and
// the server.
struct Scene {
    Display* d;
    Program& program;
    Window game;
    const XServer& server;
};

// How the program must end.
struct Ending {
    int signal = 0;  // the signal that ends it; 0 when it exits
    int status = 0;  // its exit status
    bool banner = false;
    // What standard error begins with: all of it, unless more may follow.
    const char* err = "";
    bool moreMayFollow = false;
};

Ending exitsWith(int status, bool banner = false, const char* err = "", bool moreMayFollow = false)
{
    return {0, status, banner, err, moreMayFollow};
}

Ending killedBy(int signal)
{
    return {signal, 0, false, "", false};
}

struct WayOut {
    const char* name;
    void (*act)(const Scene&);
    Ending ending;
    bool inTerminalBackground = false;  // started as `vantrelle &` in a terminal with `stty tostop`
};

// A failed case names its row, not its bytes.
void PrintTo(const WayOut& way, std::ostream* out)
{
    *out << way.name;
}

void escape(const Scene& s)
{
    typeKey(s.d, "Escape");
}

// To the program's process alone, as a task manager sends it.
template <int number>
void sendSignal(const Scene& s)
{
    kill(s.program.pid(), number);
}

void killProcessGroup(const Scene& s)
{
    kill(-s.program.pid(), SIGKILL);
}

// As `pkill vantrelle` does.
void terminateEveryProcessOfTheName(const Scene& s)
{
    for (const pid_t pid : processesOf(VANTRELLE_EXECUTABLE, s.server.name())) {
        kill(pid, SIGTERM);
    }
}

void killClient(const Scene& s)
{
    killClientOf(s.d, s.game);
}

void destroyWindow(const Scene& s)
{
    XDestroyWindow(s.d, s.game);
    XSync(s.d, False);
}

void closeWindow(const Scene& s)
{
    sendDeleteWindow(s.d, s.game);
}

// Covers the picture and uncovers it: a stopped program would not draw it
// again.
void expectRedrawn(const Scene& s)
{
    const Rect whole{0, 0, gameMode.width, gameMode.height};
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.background_pixel = WhitePixel(s.d, DefaultScreen(s.d));
    const Window cover =
        XCreateWindow(s.d, DefaultRootWindow(s.d), 0, 0, gameMode.width, gameMode.height, 0, CopyFromParent,
                      InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
    XMapRaised(s.d, cover);
    XSync(s.d, False);
    EXPECT_TRUE(waitFor(s.d, 10s, [&] { return Capture(s.d, whole).at(320, 240) == Rgb{255, 255, 255}; }));
    XDestroyWindow(s.d, cover);
    XSync(s.d, False);
    EXPECT_TRUE(waitFor(s.d, 10s, [&] { return triangleProblem(Capture(s.d, whole)).empty(); }))
        << "not drawn again after a stop";
}

void stopThenEscape(const Scene& s)
{
    sendSignal<SIGTSTP>(s);
    expectRedrawn(s);
    escape(s);
}

void stopContinueThenEscape(const Scene& s)
{
    sendSignal<SIGTSTP>(s);
    expectRedrawn(s);
    sendSignal<SIGCONT>(s);
    escape(s);
}

class GameModeGuard : public testing::Test {
protected:
    void SetUp() override
    {
        // SIGQUIT and SIGABRT would leave core files in the build tree.
        const rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        startServer({});
    }

    void TearDown() override
    {
        program.reset();
        // A watcher or a stopped job that outlived its test.
        if (server != nullptr) {
            for (const pid_t pid : processesOf(VANTRELLE_EXECUTABLE, server->name())) {
                kill(pid, SIGKILL);
            }
        }
        server.reset();
    }

    void startServer(const std::vector<std::string>& extraArgs)
    {
        server = std::make_unique<XServer>(XServer::Kind::xorgDummy, extraArgs);
        if (!server->failure().empty() && geteuid() != 0) {
            GTEST_SKIP() << "Xorg refuses a private configuration to a user without a console: " << server->failure();
        }
        ASSERT_EQ(server->failure(), "");
        d = server->display();
        ASSERT_EQ(currentMode(d), desktopMode);
    }

    // Starts the program, answers Yes, and waits for the switched mode and
    // the whole triangle in it; sets game to the game-mode window.
    void enterGameMode(const std::vector<std::string>& command)
    {
        program = std::make_unique<Program>(command, environmentFor(*server));
        ASSERT_EQ(answerYesAndWaitForGameMode(d, *program), "");
        game = findWindow(d, "FREEGLUT");
        ASSERT_NE(game, None);
    }

    void expectEnding(const Ending& ending)
    {
        ASSERT_TRUE(program->waitForExit(10s)) << "still running";
        if (ending.signal != 0) {
            EXPECT_FALSE(program->exitedNormally()) << "exited with status " << program->exitStatus();
            EXPECT_EQ(program->termSignal(), ending.signal);
        } else {
            EXPECT_TRUE(program->exitedNormally()) << "ended by signal " << program->termSignal();
            EXPECT_EQ(program->exitStatus(), ending.status);
        }
        const std::string out = program->out();
        if (ending.banner) {
            EXPECT_EQ(out.find(facts::banner), out.size() - std::string(facts::banner).size())
                << "not once, at the end: " << out;
        } else {
            EXPECT_EQ(out.find("Auteur"), std::string::npos) << out;
        }
        const std::string err = program->err();
        EXPECT_EQ(ending.moreMayFollow ? err.substr(0, std::strlen(ending.err)) : err, ending.err) << err;
    }

    // The mode back, no process of the program left, and the keyboard and
    // pointer free for another client, each within a moment.
    void expectDesktopGivenBack()
    {
        EXPECT_TRUE(waitFor(d, 3s, [&] { return currentMode(d) == desktopMode; })) << "mode is " << currentMode(d);
        EXPECT_TRUE(waitFor(d, 3s, [&] { return processesOf(VANTRELLE_EXECUTABLE, server->name()).empty(); }))
            << processesOf(VANTRELLE_EXECUTABLE, server->name()).size() << " processes left";
        EXPECT_TRUE(waitFor(d, 3s, [&] { return canGrabKeyboardAndPointer(d); })) << "still grabbed";
    }

    std::unique_ptr<XServer> server;
    Display* d = nullptr;
    std::unique_ptr<Program> program;
    Window game = None;
};

class WaysOut : public GameModeGuard, public testing::WithParamInterface<WayOut> {};

TEST_P(WaysOut, LeaveTheDisplayAsItWas)
{
    const WayOut& way = GetParam();
    std::vector<std::string> command = vantrelleCommand();
    if (way.inTerminalBackground) {
        command.insert(command.begin(), BACKGROUND_JOB_EXECUTABLE);
    }
    enterGameMode(command);
    way.act({d, *program, game, *server});
    expectEnding(way.ending);
    expectDesktopGivenBack();
}

INSTANTIATE_TEST_SUITE_P(
    Faults, WaysOut,
    testing::Values(WayOut{"Escape", escape, exitsWith(1, true)},
                    // A terminal closed, a task manager's kill, a crash.
                    WayOut{"Interrupt", sendSignal<SIGINT>, killedBy(SIGINT)},
                    WayOut{"Terminate", sendSignal<SIGTERM>, killedBy(SIGTERM)},
                    WayOut{"HangUp", sendSignal<SIGHUP>, killedBy(SIGHUP)},
                    WayOut{"Quit", sendSignal<SIGQUIT>, killedBy(SIGQUIT)},
                    WayOut{"Abort", sendSignal<SIGABRT>, killedBy(SIGABRT)},
                    WayOut{"Kill", sendSignal<SIGKILL>, killedBy(SIGKILL)},
                    WayOut{"KillOfTheProcessGroup", killProcessGroup, killedBy(SIGKILL)},
                    WayOut{"TerminateOfEveryProcessOfTheName", terminateEveryProcessOfTheName, killedBy(SIGTERM)},
                    // xkill: Xlib ends the program when its connection goes, and freeglut's
                    // clean-up then says that it cannot give the mode back.
                    WayOut{"KillOfItsXClient", killClient, exitsWith(1, false, "X connection to ", true)},
                    WayOut{"WindowDestroyedByAnotherClient", destroyWindow,
                           exitsWith(1, false, "vantrelle: another program took the full-screen window away\n")},
                    // As a close ends the windowed program.
                    WayOut{"CloseRequest", closeWindow, exitsWith(0)},
                    // The grabbed keyboard keeps the terminal's Control-Z out; these come from elsewhere.
                    WayOut{"StopFromOutside", stopThenEscape, exitsWith(1, true)},
                    WayOut{"StopFromOutsideAndContinue", stopContinueThenEscape, exitsWith(1, true)},
                    WayOut{"BackgroundJobWritingUnderTostop", escape, exitsWith(1, true), true}),
    CaseName());

// An X authority file with one cookie for any display, as xauth would write
// it for a server started with -auth.
void writeCookie(const std::string& path)
{
    const std::string name = "MIT-MAGIC-COOKIE-1";
    const std::string cookie = "vantrelle-tests!";  // 16 bytes, as the protocol's cookies are
    std::ofstream file(path, std::ios::binary);
    const auto field = [&](const std::string& bytes) {
        file.put(static_cast<char>(bytes.size() >> 8)).put(static_cast<char>(bytes.size() & 0xff)) << bytes;
    };
    file.put('\xff').put('\xff');  // FamilyWild: any address
    field("");                     // address
    field("");                     // display number: any
    field(name);
    field(cookie);
}

// A server that admits only holders of its cookie, and a program whose
// cookie is taken away once its own connections are open: the watcher
// cannot connect. The program says so in one line and runs as before.
TEST_F(GameModeGuard, WithoutItsWatcherWarnsAndRunsAsBefore)
{
    server.reset();
    const ScratchDir scratch;
    const std::string ours = scratch.path() + "/ours";
    const std::string programs = scratch.path() + "/program's";
    writeCookie(ours);
    writeCookie(programs);
    // The harness's own connection, made as the server starts, reads
    // XAUTHORITY as any client does.
    const char* const previous = std::getenv("XAUTHORITY");
    const std::string saved = previous != nullptr ? previous : "";
    setenv("XAUTHORITY", ours.c_str(), 1);
    startServer({"-auth", ours});
    if (previous != nullptr) {
        setenv("XAUTHORITY", saved.c_str(), 1);
    } else {
        unsetenv("XAUTHORITY");
    }
    ASSERT_FALSE(HasFatalFailure());

    std::vector<std::string> environment = environmentFor(*server);
    environment.erase(std::remove_if(environment.begin(), environment.end(),
                                     [](const std::string& e) { return e.rfind("XAUTHORITY=", 0) == 0; }),
                      environment.end());
    environment.push_back("XAUTHORITY=" + programs);
    program = std::make_unique<Program>(vantrelleCommand(), environment);
    // The box's window exists once both of the program's connections do.
    ASSERT_TRUE(waitFor(d, 20s, [&] { return findQuestion(d) != None; })) << program->err();
    ASSERT_EQ(unlink(programs.c_str()), 0);
    ASSERT_EQ(answerYesAndWaitForGameMode(d, *program), "");
    // Xlib says why the connection failed in its own words; the program's
    // is one line.
    const std::string err = program->err();
    const std::string warning =
        "vantrelle: warning: the full-screen mode is not guarded (cannot open display: " + server->name() +
        "); should the program be killed, `xrandr -s 0` gives the display its mode back\n";
    EXPECT_NE(err.find(warning), std::string::npos) << err;
    EXPECT_EQ(err.find("vantrelle:"), err.rfind("vantrelle:")) << err;
    escape({d, *program, None, *server});
    expectEnding(exitsWith(1, true, "", true));
    expectDesktopGivenBack();
}

}  // namespace
