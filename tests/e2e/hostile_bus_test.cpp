// The question box beside hostile buses: replies of the wrong type, and buses or services that never answer.
//
// Each case runs the box on a private Xvfb with a private session bus, or a
// socket that takes connections and never answers, and a stand-in for the
// accessibility service of the test's own. The box must show, answer a real
// key at once, and keep accessibility off, saying why in one line where a
// bus was past its bound.

// gtest, through session.h, before Xlib.
#include "session.h"

#include "accessibility_session.h"
#include "case_name.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

using namespace std::chrono_literals;

namespace {

// A unix socket that listens and never accepts: a client's connect()
// succeeds, and nothing it sends is ever answered.
class SilentSocket {
public:
    explicit SilentSocket(const std::string& path) : path_(path)
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd_ < 0 || bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd_, 16) != 0) {
            failure_ = std::string("cannot listen on ") + path + ": " + std::strerror(errno);
        }
    }
    ~SilentSocket()
    {
        if (fd_ >= 0) {
            close(fd_);
        }
        unlink(path_.c_str());
    }
    SilentSocket(const SilentSocket&) = delete;
    SilentSocket& operator=(const SilentSocket&) = delete;

    const std::string& failure() const { return failure_; }
    std::string address() const { return "unix:path=" + path_; }

private:
    std::string path_;
    int fd_ = -1;
    std::string failure_;
};

enum class Bus {
    daemon,  // a dbus-daemon of the test's own
    silent   // the silent socket
};

struct HostileBusCase {
    std::string name;
    Bus session;
    const char* service;          // the stand-in's mode, or none
    bool accessibilityBusSilent;  // AT_SPI_BUS_ADDRESS names the silent socket
    std::string line;             // what the box says on standard error, or nothing
};

const std::string prefix = "vantrelle: screen readers cannot read the question: ";

class HostileBus : public Session, public testing::WithParamInterface<HostileBusCase> {
protected:
    void SetUp() override
    {
        startServer();
        silent = std::make_unique<SilentSocket>(server->scratchPath() + "/silent-bus");
        ASSERT_EQ(silent->failure(), "");
        const HostileBusCase& c = GetParam();
        if (c.session == Bus::daemon) {
            session = std::make_unique<SessionBus>(*server);
            ASSERT_EQ(session->failure(), "");
        }
        environment = sessionEnvironment(*server, session.get());
        if (c.session == Bus::silent) {
            environment.push_back("DBUS_SESSION_BUS_ADDRESS=" + silent->address());
        }
        if (c.accessibilityBusSilent) {
            environment.push_back("AT_SPI_BUS_ADDRESS=" + silent->address());
        }
        if (c.service != nullptr) {
            service =
                std::make_unique<Program>(std::vector<std::string>{HOSTILE_BUS_SERVICE_EXECUTABLE, session->address(),
                                                                   c.service, silent->address()},
                                          environment);
            ASSERT_TRUE(waitFor(d, 20s, [&] { return service->out().rfind("ready\n", 0) == 0; })) << service->err();
        }
    }

    void TearDown() override
    {
        program.reset();
        service.reset();
        session.reset();
        silent.reset();
        Session::TearDown();
    }

    // y answers Yes within the time given, whatever the buses do.
    void expectKeyAnswered(std::chrono::milliseconds within)
    {
        answer("y");
        ASSERT_TRUE(program->waitForExit(within)) << "the key was not answered; stderr: " << program->err();
        EXPECT_TRUE(program->exitedNormally()) << "ended by signal " << program->termSignal();
        EXPECT_EQ(program->out(), "yes\n");
    }

    std::unique_ptr<SilentSocket> silent;
    std::unique_ptr<SessionBus> session;
    std::unique_ptr<Program> service;
    std::vector<std::string> environment;
};

// Once the buses have had their time the box says why accessibility is off,
// in one line where there is a reason, and answers the key.
TEST_P(HostileBus, LeavesAccessibilityOffAndTheBoxAnswering)
{
    const HostileBusCase& c = GetParam();
    start({ASK_QUESTION_EXECUTABLE}, environment);
    waitForQuestion();
    if (!c.line.empty()) {
        EXPECT_TRUE(waitFor(d, 10s, [&] { return program->err().find('\n') != std::string::npos; }))
            << "nothing said of the buses";
    } else if (service != nullptr) {
        // The box reads the reply as it comes.
        EXPECT_TRUE(waitFor(d, 10s, [&] { return service->out().find("answered GetAll") != std::string::npos; }));
    }
    expectKeyAnswered(5s);
    expectQuietStderr(program->err());
    EXPECT_EQ(program->err(), c.line.empty() ? "" : prefix + c.line + "\n");
}

// A key typed while the buses are still being asked is answered then, not
// once they have had their time: with nothing said of them, the box having
// been answered first. The order tells it, not a clock, so a slow machine
// does not fail it.
TEST_P(HostileBus, AnswersAKeyWhileTheBusesAreAsked)
{
    start({ASK_QUESTION_EXECUTABLE}, environment);
    waitForQuestion();
    expectKeyAnswered(10s);
    expectQuietStderr(program->err());
    if (GetParam().line.find("within") != std::string::npos) {
        EXPECT_EQ(program->err(), "") << "the key waited for the buses";
    }
}

const std::string late = " did not answer within 2 s";

INSTANTIATE_TEST_SUITE_P(
    Buses, HostileBus,
    testing::Values(
        HostileBusCase{"StatusWithIntegerKeys", Bus::daemon, "integer-keys", false,
                       "the session bus's accessibility service answered GetAll with a{ib}, not the type it has"},
        HostileBusCase{"StatusWithStringValues", Bus::daemon, "string-values", false,
                       "the session bus's accessibility service answered GetAll with a{ss}, not the type it has"},
        HostileBusCase{"StatusWithAStringForIsEnabled", Bus::daemon, "string-variant", false, ""},
        HostileBusCase{"StatusNeverAnswered", Bus::daemon, "silent-status", false,
                       "the session bus's accessibility service" + late},
        HostileBusCase{"AddressNeverAnswered", Bus::daemon, "silent-address", false,
                       "the session bus's accessibility service" + late},
        HostileBusCase{"AddressOfAnotherType", Bus::daemon, "number-address", false,
                       "the session bus's accessibility service answered GetAddress with u, not the type it has"},
        HostileBusCase{"AddressOfASilentBus", Bus::daemon, "enabled", false, "the accessibility bus" + late},
        HostileBusCase{"SessionBusSilent", Bus::silent, nullptr, false, "the session bus" + late},
        HostileBusCase{"AccessibilityBusSilent", Bus::daemon, nullptr, true, "the accessibility bus" + late},
        HostileBusCase{"BothBusesSilent", Bus::silent, nullptr, true, "the accessibility bus" + late}),
    CaseName());

}  // namespace
