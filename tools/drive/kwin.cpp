// KDE's kwin_wayland on its X11 backend, with a session bus of its own, from a plain copy of its binary.
#include "compositor.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <system_error>

namespace {

// The first kwin_wayland on PATH; empty where there is none.
std::filesystem::path findKwin()
{
    std::istringstream path(std::getenv("PATH") != nullptr ? std::getenv("PATH") : "");
    std::string folder;
    while (std::getline(path, folder, ':')) {
        const std::filesystem::path candidate = std::filesystem::path(folder) / "kwin_wayland";
        std::error_code ignored;
        if (std::filesystem::is_regular_file(candidate, ignored)) {
            return candidate;
        }
    }
    return {};
}

}  // namespace

CompositorCommand kwinCommand(const Nest& nest)
{
    // Debian's binary carries file capabilities, which a sandbox that lets
    // no process gain any refuses to run; a copy has none. It keeps its
    // name: kwin's platform plugin loads only into a kwin_wayland.
    const std::filesystem::path kwin = findKwin();
    if (kwin.empty()) {
        return {{}, {}, "no kwin_wayland on PATH"};
    }
    const std::filesystem::path folder = std::filesystem::path(nest.runtime) / "bin";
    const std::filesystem::path copy = folder / "kwin_wayland";
    std::error_code error;
    std::filesystem::create_directory(folder, error);
    if (!error) {
        std::filesystem::copy_file(kwin, copy, error);
    }
    if (error) {
        return {{}, {}, "cannot copy " + kwin.string() + ": " + error.message()};
    }
    // Each application kwin is given is one command line, which it splits
    // as a shell would.
    return {{"dbus-run-session", "--", copy.string(), "--x11-display", nest.host, "--xwayland", "--width", "1024",
             "--height", "768", "--no-lockscreen", "--no-global-shortcuts", "--no-kactivities",
             "sh '" + nest.readyScript + "' stay"},
            {},
            ""};
}
