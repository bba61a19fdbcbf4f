// Xwayland under weston, whose output shows on a private Xvfb.
// weston's x11 backend shows its output as a window on that Xvfb, and its
// xwayland module listens on an X display of its own choosing, starting
// Xwayland at the first connection.
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <regex>
#include <thread>

#include "process.h"
#include "server.h"

using namespace std::chrono_literals;

// weston runs no command of its own once its X display is up; the one place
// it names that display is its log.
void XServer::startWeston(const std::vector<std::string>& extraArgs)
{
    const std::string runtime = scratch_.path() + "/runtime";
    if (!startHost("weston") || !makeRuntime(runtime, nullptr)) {
        return;
    }
    const std::string log = scratch_.path() + "/weston.log";
    std::vector<std::string> command = {"weston",       "--backend=x11-backend.so",
                                        "--xwayland",   "--no-config",
                                        "--use-pixman", "--width=1024",
                                        "--height=768", "--log=" + log};
    command.insert(command.end(), extraArgs.begin(), extraArgs.end());
    const std::string err = scratch_.path() + "/server.err";
    const int devNull = open("/dev/null", O_WRONLY);
    pid_ = spawn(command,
                 {"PATH=" + std::string(std::getenv("PATH")), "DISPLAY=" + host_->name(), "XDG_RUNTIME_DIR=" + runtime},
                 devNull, err);
    close(devNull);
    const std::regex listening("xserver listening on display (:[0-9]+)");
    std::smatch match;
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    std::string text;
    while (!std::regex_search(text = readFile(log), match, listening)) {
        if (std::chrono::steady_clock::now() >= deadline || !running()) {
            failure_ = "weston did not offer an X display: " + lastLines(text, 6) + lastLines(readFile(err), 6);
            return;
        }
        std::this_thread::sleep_for(20ms);
    }
    name_ = match[1];
}
