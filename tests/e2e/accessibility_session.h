// What the accessibility tests run the box beside: session bus, accessibility bus, pyatspi probe, Orca.
//
// The accessibility bus is at-spi-bus-launcher's on a private session bus,
// its service there or a stand-in of the tests' own; Orca speaks into a file.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "drive.h"

// A dbus-daemon of the session kind on a socket of its own, named so in the
// server's scratch directory. Stopped by the destructor, with the services it
// started.
class SessionBus {
public:
    explicit SessionBus(const XServer& server, const std::string& socketName = "session-bus");
    const std::string& failure() const { return failure_; }
    const std::string& address() const { return address_; }
    // Whether a connection owns the name, asked without starting its service.
    bool hasOwner(const std::string& name) const;
    // Calls org.freedesktop.DBus.Properties.Set with a boolean; empty when it
    // succeeded, otherwise the error.
    std::string setBoolean(const std::string& service, const std::string& path, const std::string& interface,
                           const std::string& property, bool value) const;

private:
    std::unique_ptr<Program> daemon_;
    std::string address_;
    std::string failure_;
};

// at-spi-bus-launcher on the session bus, as a desktop session starts it:
// the accessibility bus and its registry.
class AccessibilityBus {
public:
    AccessibilityBus(const XServer& server, const SessionBus& session);
    const std::string& failure() const { return failure_; }
    // Sets one of org.a11y.Status's switches, IsEnabled or
    // ScreenReaderEnabled, as a screen reader does when it starts.
    std::string enable(const std::string& property) const;
    // The address AT_SPI_BUS_ADDRESS would name.
    std::string address() const;

private:
    const SessionBus& session_;
    std::unique_ptr<Program> launcher_;
    std::string failure_;
};

// A stand-in for at-spi-bus-launcher's service on the session bus, which
// reports org.a11y.Status's IsEnabled and ScreenReaderEnabled as it is
// told, apart, where the launcher turns both on together, and names the
// accessibility bus at the address.
class StatusStandIn {
public:
    StatusStandIn(const XServer& server, const SessionBus& session, bool isEnabled, bool screenReaderEnabled,
                  const std::string& accessibilityBusAddress);
    const std::string& failure() const { return failure_; }

private:
    std::unique_ptr<Program> service_;
    std::string failure_;
};

// The environment of a program on the server and the session bus, with a
// home of its own; nothing of the user's session comes through.
std::vector<std::string> sessionEnvironment(const XServer& server, const SessionBus* session);

// Runs atspi_probe.py with the arguments to its end; what it printed, or
// the reason it failed.
struct ProbeResult {
    bool ok = false;
    std::string out;
};
ProbeResult probe(const std::vector<std::string>& environment, const std::vector<std::string>& arguments);
// The probe's watcher, printing events as they come; out() once "listening"
// has been printed.
std::unique_ptr<Program> startWatcher(const XServer& server, const std::vector<std::string>& environment);

// Orca with speech-dispatcher, whose only output module writes each
// utterance as a line of a file. Audio goes to ALSA's null device.
class ScreenReader {
public:
    ScreenReader(const XServer& server, const SessionBus& session);
    const std::string& failure() const { return failure_; }
    // Orca runs once for each user: where another of this user's runs (a
    // developer's own screen reader), why this one cannot; empty otherwise.
    const std::string& unavailable() const { return unavailable_; }
    // Everything spoken so far, a line each utterance.
    std::string speech() const;

private:
    std::string home_;
    std::string speechFile_;
    std::unique_ptr<Program> dispatcher_;
    std::unique_ptr<Program> orca_;
    std::string failure_;
    std::string unavailable_;
};
