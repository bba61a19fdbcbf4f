// Wayland compositors nested on a private Xvfb: their runtime folder, the user they run as, and their ready script.
#include "compositor.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <regex>
#include <thread>

#include "process.h"
#include "server.h"
#include "wait.h"
#include "window_tree.h"

using namespace std::chrono_literals;

namespace {

// sway and cage refuse to run as root. Run by root, the tests start them as
// nobody, who owns nothing that they could harm; run by anyone else, as
// that user.
bool refusesRoot(XServer::Kind kind)
{
    return kind == XServer::Kind::sway || kind == XServer::Kind::cage;
}

std::optional<Account> nobody()
{
    const passwd* entry = getpwnam("nobody");
    if (entry == nullptr) {
        return std::nullopt;
    }
    return Account{entry->pw_uid, entry->pw_gid};
}

const char* nameOf(XServer::Kind kind)
{
    switch (kind) {
    case XServer::Kind::mutter:
        return "mutter";
    case XServer::Kind::kwin:
        return "kwin_wayland";
    case XServer::Kind::sway:
        return "sway";
    case XServer::Kind::cage:
        return "cage";
    default:
        return "weston";
    }
}

// The script writes the display and the authority file to a file of its
// own and then renames it, so that the harness never reads half of it. As
// another user it first lets root, the tests' user, in: that Xwayland admits
// its own user alone. It stays, where asked, as an X client that ends with the
// server.
std::string readyScript(const std::string& readyFile, bool letUserIn)
{
    std::string script = "# Reports the compositor's X display once it is up.\n";
    if (letUserIn) {
        script += "xhost +si:localuser:root >/dev/null || exit 1\n";
    }
    script += "printf '%s\\n%s\\n' \"$DISPLAY\" \"${XAUTHORITY-}\" > '" + readyFile + ".part' || exit 1\n";
    script += "mv '" + readyFile + ".part' '" + readyFile + "' || exit 1\n";
    script += "[ \"$1\" = stay ] && exec xprop -root -spy >/dev/null\n";
    return script;
}

}  // namespace

bool XServer::isCompositor(Kind kind)
{
    return kind == Kind::weston || kind == Kind::mutter || kind == Kind::kwin || kind == Kind::sway ||
           kind == Kind::cage;
}

bool XServer::startHost(const std::string& compositor)
{
    host_ = std::make_unique<XServer>(Kind::xvfb);
    if (!host_->failure().empty()) {
        failure_ = "no Xvfb for " + compositor + ": " + host_->failure();
        return false;
    }
    return true;
}

// The folder holds the compositor's Wayland socket and lock, and whatever it
// writes to its home, so nothing of the user's session is touched. Another
// user needs to pass through the scratch folder to reach it.
bool XServer::makeRuntime(const std::string& runtime, const Account* account)
{
    bool made = mkdir(runtime.c_str(), 0700) == 0;
    if (made && account != nullptr) {
        made = chmod(scratch_.path().c_str(), 0711) == 0 && chown(runtime.c_str(), account->uid, account->gid) == 0;
    }
    if (!made) {
        failure_ = "cannot make a runtime folder at " + runtime;
    }
    return made;
}

void XServer::startCompositor(Kind kind)
{
    const std::string compositor = nameOf(kind);
    if (!startHost(compositor)) {
        return;
    }
    std::optional<Account> account;
    if (refusesRoot(kind) && geteuid() == 0) {
        account = nobody();
        if (!account) {
            failure_ = compositor + " refuses to run as root, and there is no user nobody to run it as";
            return;
        }
    }
    const Nest nest{host_->name(), scratch_.path() + "/runtime", scratch_.path() + "/ready.sh"};
    if (!makeRuntime(nest.runtime, account ? &*account : nullptr)) {
        return;
    }
    const std::string readyFile = nest.runtime + "/ready";
    writeFile(nest.readyScript, readyScript(readyFile, account.has_value()));
    const CompositorCommand launch = kind == Kind::mutter ? mutterCommand(nest)
                                     : kind == Kind::kwin ? kwinCommand(nest)
                                     : kind == Kind::sway ? swayCommand(nest)
                                                          : cageCommand(nest);
    if (!launch.failure.empty()) {
        failure_ = compositor + " cannot start: " + launch.failure;
        return;
    }
    std::vector<std::string> environment = {"PATH=" + std::string(std::getenv("PATH")), "DISPLAY=" + nest.host,
                                            "XDG_RUNTIME_DIR=" + nest.runtime, "HOME=" + nest.runtime};
    environment.insert(environment.end(), launch.environment.begin(), launch.environment.end());
    const std::string err = scratch_.path() + "/server.err";
    const int devNull = open("/dev/null", O_WRONLY);
    pid_ = spawn(launch.command, environment, devNull, err, -1, {}, account ? &*account : nullptr);
    close(devNull);

    // A display name, then an authority file's absolute path or nothing.
    const std::regex report(":[0-9]+\n(/[^\n]*)?\n");
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    std::string text;
    while (!std::regex_match(text = readFile(readyFile), report)) {
        if (std::chrono::steady_clock::now() >= deadline || !running()) {
            failure_ = compositor + " did not offer an X display: " + lastLines(readFile(err), 6);
            return;
        }
        std::this_thread::sleep_for(20ms);
    }
    const size_t end = text.find('\n');
    name_ = text.substr(0, end);
    authority_ = text.substr(end + 1, text.size() - end - 2);
}

void XServer::waitForWindowManager(Kind kind)
{
    const std::string compositor = nameOf(kind);
    // Windows mapped before it runs would never be shown: a rootless
    // Xwayland shows only the windows that the compositor manages.
    if (!waitFor(display_, 30s, [&] { return supportingWmCheck(display_) != None; })) {
        failure_ = compositor + " started no window manager on " + name_;
    }
}
