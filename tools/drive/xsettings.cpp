// xsettingsd started on a private server, its settings changed while it runs.
#include "xsettings.h"

#include <X11/Xlib.h>
#include <signal.h>

#include <chrono>

#include "scratch.h"
#include "wait.h"

using namespace std::chrono_literals;

// Only a reference to the server is kept, so the server must outlive this object. The file is
// written before the daemon starts because it is read at start-up. A timeout is recorded in
// failure_ and not thrown.
SettingsManager::SettingsManager(const XServer& server, const std::string& settings)
    : server_(server), config_(server.scratchPath() + "/xsettingsd.conf")
{
    writeFile(config_, settings);
    daemon_ =
        std::make_unique<Program>(std::vector<std::string>{"xsettingsd", "--config", config_}, environmentFor(server));
    if (!waitFor(server.display(), 20s, [&] { return !published().empty(); })) {
        failure_ = "xsettingsd did not publish its settings: " + daemon_->err();
    }
}

// xsettingsd reads its file again on SIGHUP, and publishes what changed
// with a new serial, so the published bytes differ.
std::string SettingsManager::change(const std::string& settings)
{
    // Taken before the signal: read later, it might already hold the new settings, and the wait
    // for a difference would run out.
    const std::string before = published();
    writeFile(config_, settings);
    daemon_->signal(SIGHUP);
    if (!waitFor(server_.display(), 10s, [&] { return published() != before; })) {
        return "xsettingsd did not publish the new settings: " + daemon_->err();
    }
    return "";
}

std::string SettingsManager::published() const
{
    Display* d = server_.display();
    // The manager of screen 0 is whoever owns this selection, and the settings are a property on
    // the owner's window.
    const Window owner = XGetSelectionOwner(d, XInternAtom(d, "_XSETTINGS_S0", False));
    if (owner == None) {
        return "";
    }
    const Atom settings = XInternAtom(d, "_XSETTINGS_SETTINGS", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::string bytes;
    // The length is in four-byte units, so up to 262144 bytes are read. The property's type is the
    // same atom as its name.
    if (XGetWindowProperty(d, owner, settings, 0, 0x10000, False, settings, &type, &format, &count, &after, &data) ==
            Success &&
        data != nullptr) {
        if (type == settings && format == 8) {
            // The data is binary and may hold zero bytes, so it is copied by count, which is in
            // bytes for format 8.
            bytes.assign(reinterpret_cast<const char*>(data), count);
        }
        XFree(data);
    }
    return bytes;
}
