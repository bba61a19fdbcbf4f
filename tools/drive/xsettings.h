// A desktop's XSETTINGS manager on a private server: xsettingsd with settings of the test's own.
#pragma once

#include <memory>
#include <string>

#include "program.h"
#include "server.h"

// xsettingsd publishing the settings, given as its configuration file holds
// them ("Xft/DPI 196608", a line each), for as long as the object lives.
class SettingsManager {
public:
    SettingsManager(const XServer& server, const std::string& settings);
    // Empty once it has published the settings; otherwise why it has not.
    const std::string& failure() const { return failure_; }
    // Publishes other settings in their place, as a desktop's settings
    // dialog does, and waits until they are out; empty then, else why not.
    std::string change(const std::string& settings);

private:
    // The settings as published on the manager's window now; empty while
    // no manager owns the screen's selection.
    std::string published() const;

    const XServer& server_;
    std::string config_;
    std::unique_ptr<Program> daemon_;
    std::string failure_;
};
