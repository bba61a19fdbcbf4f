// Which programs the benchmark runs and in what environment: the rows of
// vantrelle, the references beside it, the buses they need, and the dialogs
// found installed.
#include "lineup.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "drive.h"
#include "names.h"

using namespace std::chrono_literals;

namespace {

// Sets an entry ("NAME=value") in the environment, in place of the one of
// that name it had.
void setEntry(std::vector<std::string>& environment, const std::string& entry)
{
    const std::string prefix = entry.substr(0, entry.find('=') + 1);
    environment.erase(std::remove_if(environment.begin(), environment.end(),
                                     [&](const std::string& e) { return e.rfind(prefix, 0) == 0; }),
                      environment.end());
    environment.push_back(entry);
}

// A private bus of the kind the configuration says (--session, or
// --config-file=PATH); null where dbus-daemon is not installed.
std::unique_ptr<Program> startBus(const XServer& server, const std::string& name, const std::string& configuration)
{
    const std::string socket = server.scratchPath() + "/" + name;
    auto bus =
        std::make_unique<Program>(std::vector<std::string>{"dbus-daemon", configuration, "--nofork", "--nosyslog",
                                                           "--address=unix:path=" + socket, "--print-address"},
                                  environmentFor(server));
    if (!waitFor(server.display(), 10s, [&] { return bus->out().find('\n') != std::string::npos; })) {
        return nullptr;
    }
    return bus;
}

std::string busAddress(const Program& bus)
{
    const std::string out = bus.out();
    return out.substr(0, out.find('\n'));
}

bool installed(const char* program)
{
    const std::string command = std::string("command -v ") + program + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

// vantrelle beside the desktop portal, on a session bus of its own: one
// that answers the box's appearance at once, and one that never answers,
// which the box waits for no longer than its bound. Both prefer light, as
// the rows time the labels drawn dark on a light face.
void besidePortals(Lineup& lineup, const XServer& server, const std::string& vantrelle, const std::string& dir)
{
    if (access((dir + "/ref_portal").c_str(), X_OK) != 0) {
        return;
    }
    for (const auto& [row, mode] :
         {std::pair{vantrelleBesidePortal, "twice"}, std::pair{vantrelleBesideSilentPortal, "silent"}}) {
        std::unique_ptr<Program> bus = startBus(server, std::string("portal-bus-") + mode, "--session");
        if (bus == nullptr) {
            continue;
        }
        const std::string address = "DBUS_SESSION_BUS_ADDRESS=" + busAddress(*bus);
        const std::string settings = server.scratchPath() + "/portal-" + mode;
        writeFile(settings, "color-scheme 2\ncontrast 0\n");
        std::vector<std::string> environment = environmentFor(server);
        setEntry(environment, address);
        auto portal =
            std::make_unique<Program>(std::vector<std::string>{dir + "/ref_portal", settings, mode}, environment);
        if (waitFor(server.display(), 10s, [&] { return portal->out().find("ready\n") != std::string::npos; })) {
            lineup.askers.push_back({row, {vantrelle}, Shows::labels, false, FontCaches::written, {address}});
        }
        lineup.portals.push_back(std::move(portal));
        lineup.portals.push_back(std::move(bus));
    }
}

}  // namespace

std::vector<std::string> Lineup::askerNames() const
{
    std::vector<std::string> names;
    for (const Asker& asker : askers) {
        names.push_back(asker.name);
    }
    return names;
}

Lineup lineUp(const XServer& server, const std::string& vantrelle, const std::string& dir)
{
    Lineup lineup;
    lineup.askers = {
        {"vantrelle", {vantrelle}, Shows::labels, true},
        {freshAccount, {vantrelle}, Shows::labels, false, FontCaches::freshAccount},
        {noFontCaches, {vantrelle}, Shows::labels, false, FontCaches::empty},
        {"ref_glut_answer", {dir + "/ref_glut_answer"}, Shows::window, true},
        {floorProgram, {dir + "/" + floorProgram}, Shows::window},
        {fontconfigFloor, {dir + "/" + fontconfigFloor}, Shows::window},
        {"ref_xlib", {dir + "/ref_xlib"}, Shows::window},
        {"ref_xft", {dir + "/ref_xft"}, Shows::window},
    };
    std::vector<Asker>& askers = lineup.askers;
    // vantrelle, with no session bus above, as on a desktop without a screen
    // reader: a session bus whose accessibility service is not running. The
    // box then asks the bus once whether accessibility is on, and loads
    // nothing more.
    lineup.sessionBus = startBus(server, "session-bus", "--session");
    if (lineup.sessionBus != nullptr) {
        askers.push_back({vantrelleOnSessionBus,
                          {vantrelle},
                          Shows::labels,
                          true,
                          FontCaches::written,
                          {"DBUS_SESSION_BUS_ADDRESS=" + busAddress(*lineup.sessionBus)}});
    }
    // vantrelle where a screen reader wants it: an accessibility bus with
    // AT-SPI's own configuration, named by AT_SPI_BUS_ADDRESS. The box opens
    // its accessible objects and the bridge once it is drawn.
    const std::string accessibilityConfiguration = "/usr/share/defaults/at-spi2/accessibility.conf";
    if (lineup.sessionBus != nullptr && access(accessibilityConfiguration.c_str(), R_OK) == 0) {
        lineup.accessibilityBus = startBus(server, "accessibility-bus", "--config-file=" + accessibilityConfiguration);
    }
    if (lineup.accessibilityBus != nullptr) {
        askers.push_back({vantrelleAccessible,
                          {vantrelle},
                          Shows::labels,
                          false,
                          FontCaches::written,
                          {"DBUS_SESSION_BUS_ADDRESS=" + busAddress(*lineup.sessionBus),
                           "AT_SPI_BUS_ADDRESS=" + busAddress(*lineup.accessibilityBus)}});
    }
    besidePortals(lineup, server, vantrelle, dir);
    // Other dialogs with the same question, each timed to its text on screen.
    if (access((dir + "/ref_sdl_ask").c_str(), X_OK) == 0) {
        askers.push_back({"SDL_ShowMessageBox", {dir + "/ref_sdl_ask"}, Shows::text});
    }
    if (installed("zenity")) {
        askers.push_back({zenityQuestion, {"zenity", "--question", "--text=" + facts::question}, Shows::text});
    }
    if (installed("xmessage")) {
        askers.push_back({"xmessage", {"xmessage", "-buttons", "Yes,No", facts::question}, Shows::text});
    }
    lineup.drawers = {
        {"ref_glx", {dir + "/ref_glx"}},
        {"ref_glut", {dir + "/ref_glut"}},
    };
    return lineup;
}

std::vector<std::string> askerEnvironment(const XServer& server, const Asker& asker, const ScratchDir& scratch)
{
    std::vector<std::string> environment = environmentFor(server);
    for (const std::string& entry : asker.environment) {
        setEntry(environment, entry);
    }
    if (asker.fontCaches == FontCaches::freshAccount) {
        setEntry(environment, "HOME=" + scratch.path());
        setEntry(environment, "XDG_CACHE_HOME=" + scratch.path() + "/.cache");
    } else if (asker.fontCaches == FontCaches::empty) {
        setEntry(environment, fontconfigWithEmptyCaches(scratch));
    }
    return environment;
}
