// Whether the box goes on the accessibility bus: the buses asked on a thread of their own, within a bound.
//
// The session bus and the accessibility bus are whatever the environment
// names, and any program may own the names asked there; so no exchange with
// them may hold up the box, whose keys are answered while the check runs.
#pragma once

#include <chrono>
#include <memory>
#include <string>

// Every exchange with the buses, connecting and registering included, is
// over within this from the check's start; a loaded desktop answers well
// within it.
constexpr int busBoundSeconds = 2;

class BusCheck {
public:
    // Reads the environment and starts asking: AT_SPI_BUS_ADDRESS names the
    // accessibility bus, or the session bus's accessibility service says it
    // is enabled and where its bus is; NO_AT_BRIDGE=1 keeps it off, as it
    // keeps toolkits off. No bus or service is started to find out, and
    // nothing is loaded where no bus is named.
    BusCheck();
    // A check still running is left to end by itself, at its bound.
    ~BusCheck();
    BusCheck(const BusCheck&) = delete;
    BusCheck& operator=(const BusCheck&) = delete;

    // True once the answer is in or the bound has passed.
    bool over();
    // Readable once the answer is in.
    int fd() const;
    // Until the bound has passed; at least 0.
    int millisecondsLeft() const;

    // Once over: the address of the accessibility bus, which answered
    // within the bound, or empty where accessibility stays off. Where it
    // stays off for a reason the user should hear (a bus past its bound, a
    // reply of the wrong type), problem() says it in a few words.
    const std::string& address() const { return address_; }
    const std::string& problem() const { return problem_; }

private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
    std::chrono::steady_clock::time_point bound_;
    std::string address_;
    std::string problem_;
};
