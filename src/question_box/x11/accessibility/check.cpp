// Asking the session and accessibility buses, on a thread of its own, whether the box goes on the accessibility bus.
#include "question_box/x11/accessibility/replies.h"
#include "question_box/x11/accessibility/shared.h"
#include "question_box/x11/libraries/libraries.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <thread>
#include <utility>

namespace questionbox {

namespace {

using Clock = std::chrono::steady_clock;

// The thread keeps to the bound itself; this much later the box stops
// waiting for it all the same, in case a call of libdbus blocks inside.
constexpr std::chrono::milliseconds grace{500};

int millisecondsUntil(Clock::time_point deadline)
{
    // Rounded up, so that a wait never ends just before the deadline.
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now() + std::chrono::microseconds(999))
            .count();
    return left > 0 ? static_cast<int>(left) : 0;
}

std::string late(const char* who)
{
    return std::string(who) + " did not answer within " + std::to_string(busBoundSeconds) + " s";
}

constexpr const char* sessionBus = "the session bus";
constexpr const char* statusService = "the session bus's accessibility service";
constexpr const char* accessibilityBus = "the accessibility bus";

// What the environment asks for, read on the box's thread.
struct Plan {
    std::string sessionBus;        // asked where no accessibility bus is named
    std::string accessibilityBus;  // AT_SPI_BUS_ADDRESS
};

struct Outcome {
    std::string address;
    std::string problem;
};

// One private connection of the check, closed with it.
class Connection {
public:
    Connection(const DbusCalls& dbus, const std::string& address) : dbus_(dbus)
    {
        DBusError error;
        dbus_.dbus_error_init(&error);
        connection_ = dbus_.dbus_connection_open_private(address.c_str(), &error);
        dbus_.dbus_error_free(&error);
    }
    ~Connection()
    {
        if (connection_ != nullptr) {
            dbus_.dbus_connection_close(connection_);
            dbus_.dbus_connection_unref(connection_);
        }
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    bool open() const { return connection_ != nullptr; }

    // Sends the call and waits for its reply until the deadline; the
    // connection's authentication, which libdbus does on the way, counts
    // within it. Null past the deadline (late then set) or where the bus
    // hung up. The caller unrefs the reply.
    DBusMessage* call(DBusMessage* message, Clock::time_point deadline, bool& late)
    {
        DBusPendingCall* pending = nullptr;
        late = false;
        if (dbus_.dbus_connection_send_with_reply(connection_, message, &pending, millisecondsUntil(deadline)) ==
                FALSE ||
            pending == nullptr) {
            return nullptr;
        }
        bool connected = true;
        while (connected && dbus_.dbus_pending_call_get_completed(pending) == FALSE) {
            const int left = millisecondsUntil(deadline);
            if (left == 0) {
                late = true;
                break;
            }
            connected = dbus_.dbus_connection_read_write_dispatch(connection_, left) != FALSE;
        }
        DBusMessage* reply = nullptr;
        if (dbus_.dbus_pending_call_get_completed(pending) != FALSE) {
            reply = dbus_.dbus_pending_call_steal_reply(pending);
        } else {
            dbus_.dbus_pending_call_cancel(pending);
        }
        dbus_.dbus_pending_call_unref(pending);
        return reply;
    }

private:
    const DbusCalls& dbus_;
    DBusConnection* connection_ = nullptr;
};

// The exchanges of one check, each ended at the same deadline.
class Asker {
public:
    Asker(const DbusCalls& dbus, Clock::time_point deadline, std::atomic<const char*>& waitingFor)
        : dbus_(dbus), deadline_(deadline), waitingFor_(waitingFor)
    {
    }

    Outcome ask(const Plan& plan)
    {
        std::string address = plan.accessibilityBus;
        if (address.empty() && !askSessionBus(plan.sessionBus, address)) {
            return outcome_;
        }
        waitingFor_ = accessibilityBus;
        Connection bus(dbus_, address);
        std::string name;
        if (bus.open() && call(bus, busCall("Hello"), accessibilityBus, "Hello", name)) {
            outcome_.address = address;
        }
        return outcome_;
    }

private:
    // True where the service says accessibility is on; address is then its bus.
    bool askSessionBus(const std::string& sessionAddress, std::string& address)
    {
        Connection session(dbus_, sessionAddress);
        std::string name;
        if (!session.open() || !call(session, busCall("Hello"), sessionBus, "Hello", name)) {
            return false;
        }
        waitingFor_ = statusService;
        DBusMessage* getAll = dbus_.dbus_message_new_method_call("org.a11y.Bus", "/org/a11y/bus",
                                                                 "org.freedesktop.DBus.Properties", "GetAll");
        const char* interface = "org.a11y.Status";
        dbus_.dbus_message_append_args(getAll, DBUS_TYPE_STRING, &interface, DBUS_TYPE_INVALID);
        DBusMessage* status = exchange(session, getAll, statusService);
        if (status == nullptr) {
            return false;
        }
        const Reading enabled = readStatus(dbus_, status);
        if (enabled == Reading::malformed) {
            malformed(statusService, "GetAll", status);
        }
        dbus_.dbus_message_unref(status);
        if (enabled != Reading::yes) {
            return false;
        }
        DBusMessage* getAddress =
            dbus_.dbus_message_new_method_call("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress");
        return call(session, getAddress, statusService, "GetAddress", address);
    }

    DBusMessage* busCall(const char* method) const
    {
        return dbus_.dbus_message_new_method_call("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                  "org.freedesktop.DBus", method);
    }

    // Sends the call, which it then frees, and returns the reply, or null;
    // past the deadline it says who was late. Nothing is started to answer.
    DBusMessage* exchange(Connection& connection, DBusMessage* message, const char* who)
    {
        if (message == nullptr) {
            return nullptr;
        }
        dbus_.dbus_message_set_auto_start(message, FALSE);
        bool wasLate = false;
        DBusMessage* reply = connection.call(message, deadline_, wasLate);
        dbus_.dbus_message_unref(message);
        if (wasLate) {
            outcome_.problem = late(who);
        }
        return reply;
    }

    // A call answered with one string: true where it came, in text.
    bool call(Connection& connection, DBusMessage* message, const char* who, const char* method, std::string& text)
    {
        DBusMessage* reply = exchange(connection, message, who);
        if (reply == nullptr) {
            return false;
        }
        const Reading read = readString(dbus_, reply, text);
        if (read == Reading::malformed) {
            malformed(who, method, reply);
        }
        dbus_.dbus_message_unref(reply);
        return read == Reading::yes;
    }

    // The signature is libdbus's own, checked on receipt: type codes only.
    void malformed(const char* who, const char* method, DBusMessage* reply)
    {
        outcome_.problem = std::string(who) + " answered " + method + " with " +
                           dbus_.dbus_message_get_signature(reply) + ", not the type it has";
    }

    const DbusCalls& dbus_;
    Clock::time_point deadline_;
    std::atomic<const char*>& waitingFor_;
    Outcome outcome_;
};

bool nonEmpty(const char* value)
{
    return value != nullptr && value[0] != '\0';
}

}  // namespace

// What the thread and the box share: the thread's answer, set before ready,
// and the pipe that wakes the box for it. Whichever lets go last closes it.
struct BusCheck::Shared {
    int pipe[2] = {-1, -1};
    std::atomic<bool> ready{false};
    std::atomic<const char*> waitingFor{sessionBus};
    Outcome outcome;

    Shared() = default;
    ~Shared()
    {
        for (const int end : pipe) {
            if (end >= 0) {
                close(end);
            }
        }
    }
    Shared(const Shared&) = delete;
    Shared& operator=(const Shared&) = delete;
};

BusCheck::BusCheck() : bound_(Clock::now() + std::chrono::seconds(busBoundSeconds) + grace)
{
    const char* off = std::getenv("NO_AT_BRIDGE");
    Plan plan;
    if (off == nullptr || std::strcmp(off, "1") != 0) {
        const char* named = std::getenv("AT_SPI_BUS_ADDRESS");
        const char* session = std::getenv("DBUS_SESSION_BUS_ADDRESS");
        if (nonEmpty(named)) {
            plan.accessibilityBus = named;
        } else if (nonEmpty(session)) {
            plan.sessionBus = session;
        }
    }
    if (plan.accessibilityBus.empty() && plan.sessionBus.empty()) {
        return;  // over at once: nothing to ask
    }
    auto shared = std::make_shared<Shared>();
    if (pipe2(shared->pipe, O_CLOEXEC) != 0) {
        problem_ = "cannot make a pipe to wait for the buses";
        return;
    }
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(busBoundSeconds);
    try {
        std::thread([shared, plan, deadline] {
            const DbusCalls* dbus = dbusCalls();
            if (dbus != nullptr) {
                shared->outcome = Asker(*dbus, deadline, shared->waitingFor).ask(plan);
            }
            shared->ready.store(true, std::memory_order_release);
            const char done = 1;
            // A pipe of its own with room for the byte: the write cannot fail.
            const ssize_t written = write(shared->pipe[1], &done, 1);
            static_cast<void>(written);
        }).detach();
    } catch (const std::system_error&) {
        problem_ = "cannot start a thread to ask the buses";
        return;
    }
    shared_ = std::move(shared);
}

BusCheck::~BusCheck() = default;

bool BusCheck::over()
{
    if (shared_ == nullptr) {
        return true;
    }
    if (shared_->ready.load(std::memory_order_acquire)) {
        address_ = shared_->outcome.address;
        problem_ = shared_->outcome.problem;
    } else if (Clock::now() >= bound_) {
        problem_ = late(shared_->waitingFor.load());
    } else {
        return false;
    }
    shared_.reset();
    return true;
}

int BusCheck::fd() const
{
    return shared_ != nullptr ? shared_->pipe[0] : -1;
}

int BusCheck::millisecondsLeft() const
{
    return millisecondsUntil(bound_);
}

}  // namespace questionbox
