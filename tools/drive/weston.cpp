// Xwayland under weston, whose output shows on a private Xvfb.
// weston's x11 backend shows its output as a window on that Xvfb, and its
// xwayland module listens on an X display of its own choosing, starting
// Xwayland at the first connection.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <regex>
#include <thread>

#include "process.h"
#include "server.h"

using namespace std::chrono_literals;

// Its Wayland socket and lock go to a private runtime folder, so nothing of
// the user's session is touched.
void XServer::startWeston(const std::vector<std::string>& extraArgs)
{
    host_ = std::make_unique<XServer>(Kind::xvfb);
    if (!host_->failure().empty()) {
        failure_ = "no Xvfb for weston: " + host_->failure();
        return;
    }
    const std::string runtime = scratch_.path() + "/runtime";
    mkdir(runtime.c_str(), 0700);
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
    // The one place weston names the display is its log.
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
