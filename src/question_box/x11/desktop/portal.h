// The desktop portal as the question box holds it: its exchange on the session bus, and the thread that follows it.
#pragma once

#include "question_box/x11/box.h"
#include "question_box/x11/libraries/libraries.h"

#include <chrono>
#include <mutex>
#include <string>
#include <thread>

namespace questionbox {

// A name or address the bus gave: there, and not empty.
inline bool nonEmpty(const char* value)
{
    return value != nullptr && value[0] != '\0';
}

class BoxPortal {
public:
    // The two settings asked, by their index: color-scheme, then contrast.
    static constexpr int colorSchemeKey = 0;
    static constexpr int contrastKey = 1;
    static constexpr int keyCount = 2;

    BoxPortal(const DbusCalls& dbus, DBusConnection* connection) : dbus_(dbus), connection_(connection) {}
    ~BoxPortal();
    BoxPortal(const BoxPortal&) = delete;
    BoxPortal& operator=(const BoxPortal&) = delete;

    // Sends the bus its greeting, the watch on the portal's changes and the
    // questions, all at once, without waiting; false where they cannot be made.
    bool ask();
    void await();
    // Nothing more will come: no portal on the bus, or no bus.
    bool gone() const { return absent_ || disconnected_ || (answered() && portal_.empty()); }
    PortalAppearance appearance() const
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        return appearance_;
    }
    bool watch(Display* display, int screen);
    Window wakeWindow() const { return wakeWindow_; }

private:
    bool answered() const { return answered_[colorSchemeKey] && answered_[contrastKey]; }
    bool send(DBusMessage* message, dbus_uint32_t* serial);
    // Takes every message that has come; true where the appearance changed.
    bool takeMessages();
    bool take(DBusMessage* message);
    bool takeReply(DBusMessage* message, int key);
    bool takeChange(DBusMessage* message);
    void setValue(int key, int value);
    void watchChanges();
    void wake();

    const DbusCalls& dbus_;
    DBusConnection* connection_;
    std::chrono::steady_clock::time_point asked_;
    dbus_uint32_t reads_[keyCount]{};
    bool answered_[keyCount]{};
    std::string portal_;  // the portal's unique name, once it has answered: its changes come from there
    bool absent_ = false;
    bool disconnected_ = false;

    mutable std::mutex mutex_;  // the appearance is read by the box's thread, written by the watcher
    PortalAppearance appearance_;

    Display* display_ = nullptr;
    Window wakeWindow_ = None;
    int wake_[2] = {-1, -1};  // a pipe: written to end the watcher
    std::thread watcher_;
};

}  // namespace questionbox
