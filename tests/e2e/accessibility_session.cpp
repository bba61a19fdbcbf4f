// The session bus, the accessibility bus and a stand-in for its service, the probe and Orca of the accessibility tests.
#include "accessibility_session.h"

#include <dbus/dbus.h>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

const char* const probeScript = TESTS_SOURCE_DIR "/e2e/atspi_probe.py";
const char* const statusScript = TESTS_SOURCE_DIR "/e2e/accessibility_status.py";
// Debian's python3, which has python3-pyatspi, whatever python3 is first on PATH.
const char* const python = "/usr/bin/python3";
const char* const busLauncher = "/usr/libexec/at-spi-bus-launcher";

// The result of mkdir is not looked at, so asking again for a directory that exists simply returns
// its path. It makes one level only: the parent has to be there first.
std::string makeDir(const std::string& path)
{
    mkdir(path.c_str(), 0700);
    return path;
}

// Searching backwards from position 0 can match only at the start. "XDG_" takes in a whole family
// of variables, while "HOME=" with its equals sign matches that one variable and not "HOMEPAGE=x".
bool startsWithAny(const std::string& entry, const std::vector<std::string>& prefixes)
{
    for (const std::string& prefix : prefixes) {
        if (entry.rfind(prefix, 0) == 0) {
            return true;
        }
    }
    return false;
}

// A private connection to the bus at the address, for one call.
class Connection {
public:
    // A private connection is not shared through libdbus, so this object may close it. The bus
    // answers other calls only after registration; where that fails the connection is closed
    // again, and error_ keeps the reason.
    explicit Connection(const std::string& address)
    {
        dbus_error_init(&error_);
        connection_ = dbus_connection_open_private(address.c_str(), &error_);
        if (connection_ != nullptr && dbus_bus_register(connection_, &error_) == FALSE) {
            close();
        }
    }
    ~Connection()
    {
        close();
        dbus_error_free(&error_);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // The reply, or null with error() saying why; the caller unrefs it.
    DBusMessage* call(DBusMessage* message)
    {
        if (connection_ == nullptr) {
            return nullptr;
        }
        // Without auto-start the bus does not launch a service to answer, so a call reaches only
        // what is already running.
        dbus_message_set_auto_start(message, FALSE);
        // Blocks for at most 5 seconds. An error reply from the other side also comes back as
        // null, with its text in error_.
        DBusMessage* reply = dbus_connection_send_with_reply_and_block(connection_, message, 5000, &error_);
        dbus_message_unref(message);
        return reply;
    }
    // The text is copied into the returned string, so it outlives the connection that a caller
    // holds as a local.
    std::string error() const { return dbus_error_is_set(&error_) ? error_.message : "no connection"; }

private:
    // libdbus wants a private connection closed before its last reference goes. Clearing the
    // pointer lets the destructor call this again after a failed registration.
    void close()
    {
        if (connection_ != nullptr) {
            dbus_connection_close(connection_);
            dbus_connection_unref(connection_);
            connection_ = nullptr;
        }
    }

    DBusError error_{};
    DBusConnection* connection_ = nullptr;
};

}  // namespace

// The daemon stays in the foreground, so that daemon_ holds the very process that serves the bus.
// It gets no session address in its environment, as there is no session yet.
SessionBus::SessionBus(const XServer& server, const std::string& socketName)
{
    const std::string socket = server.scratchPath() + "/" + socketName;
    daemon_ = std::make_unique<Program>(std::vector<std::string>{"dbus-daemon", "--session", "--nofork", "--nosyslog",
                                                                 "--address=unix:path=" + socket, "--print-address"},
                                        sessionEnvironment(server, nullptr));
    // The newline shows that the address has arrived whole; output without it could still be cut
    // short. On a timeout address_ stays empty and failure_ says why.
    const bool started = waitFor(server.display(), 20s, [&] { return daemon_->out().find('\n') != std::string::npos; });
    if (!started) {
        failure_ = "dbus-daemon did not start: " + daemon_->err();
        return;
    }
    const std::string out = daemon_->out();
    address_ = out.substr(0, out.find('\n'));
}

// Asks the bus daemon itself, over a new connection each time. A failed call also counts as "no
// owner", which lets a caller poll this while a service starts.
bool SessionBus::hasOwner(const std::string& name) const
{
    Connection connection(address_);
    DBusMessage* message = dbus_message_new_method_call("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                        "org.freedesktop.DBus", "NameHasOwner");
    const char* asked = name.c_str();
    dbus_message_append_args(message, DBUS_TYPE_STRING, &asked, DBUS_TYPE_INVALID);
    DBusMessage* reply = connection.call(message);
    dbus_bool_t owned = FALSE;
    if (reply != nullptr) {
        dbus_message_get_args(reply, nullptr, DBUS_TYPE_BOOLEAN, &owned, DBUS_TYPE_INVALID);
        dbus_message_unref(reply);
    }
    return owned != FALSE;
}

// Returns an empty string on success and the error's text otherwise. The arguments follow the
// signature of Properties.Set: interface name, property name, then the value wrapped in a variant.
std::string SessionBus::setBoolean(const std::string& service, const std::string& path, const std::string& interface,
                                   const std::string& property, bool value) const
{
    Connection connection(address_);
    DBusMessage* message =
        dbus_message_new_method_call(service.c_str(), path.c_str(), "org.freedesktop.DBus.Properties", "Set");
    DBusMessageIter args;
    DBusMessageIter variant;
    const char* interfaceName = interface.c_str();
    const char* propertyName = property.c_str();
    // libdbus reads a boolean as a 32-bit dbus_bool_t through the pointer it is given; a C++ bool
    // is usually a single byte and would not do.
    const dbus_bool_t boolean = value ? TRUE : FALSE;
    dbus_message_iter_init_append(message, &args);
    dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &interfaceName);
    dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &propertyName);
    // The variant has to declare its content's type when it is opened, and must be closed before
    // the message is sent.
    dbus_message_iter_open_container(&args, DBUS_TYPE_VARIANT, DBUS_TYPE_BOOLEAN_AS_STRING, &variant);
    dbus_message_iter_append_basic(&variant, DBUS_TYPE_BOOLEAN, &boolean);
    dbus_message_iter_close_container(&args, &variant);
    DBusMessage* reply = connection.call(message);
    if (reply == nullptr) {
        return connection.error();
    }
    dbus_message_unref(reply);
    return "";
}

AccessibilityBus::AccessibilityBus(const XServer& server, const SessionBus& session) : session_(session)
{
    launcher_ = std::make_unique<Program>(std::vector<std::string>{busLauncher, "--launch-immediately"},
                                          sessionEnvironment(server, &session));
    // Owning the name is the sign that the launcher is ready to be called; the process merely
    // running would not show it.
    if (!waitFor(server.display(), 20s, [&] { return session.hasOwner("org.a11y.Bus"); })) {
        failure_ = "at-spi-bus-launcher did not start: " + launcher_->err();
    }
}

std::string AccessibilityBus::enable(const std::string& property) const
{
    return session_.setBoolean("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Status", property, true);
}

std::string AccessibilityBus::address() const
{
    Connection connection(session_.address());
    DBusMessage* reply =
        connection.call(dbus_message_new_method_call("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress"));
    const char* address = "";
    std::string result;
    if (reply != nullptr) {
        dbus_message_get_args(reply, nullptr, DBUS_TYPE_STRING, &address, DBUS_TYPE_INVALID);
        // The string belongs to the reply, so it is copied before the reply is released. If the
        // reply holds no string, address is still the empty literal.
        result = address;
        dbus_message_unref(reply);
    }
    return result;
}

StatusStandIn::StatusStandIn(const XServer& server, const SessionBus& session, bool isEnabled, bool screenReaderEnabled,
                             const std::string& accessibilityBusAddress)
{
    service_ =
        std::make_unique<Program>(std::vector<std::string>{python, statusScript, isEnabled ? "1" : "0",
                                                           screenReaderEnabled ? "1" : "0", accessibilityBusAddress},
                                  sessionEnvironment(server, &session));
    // The wait also ends when the script exits, so an early death does not use up the 20 seconds.
    // The second check then tells the two endings apart: a script that has ended is a failure even
    // if it printed "ready".
    if (!waitFor(server.display(), 20s, [&] { return service_->out() == "ready\n" || !service_->running(); }) ||
        !service_->running()) {
        failure_ = "the stand-in for the accessibility service did not start: " + service_->err();
    }
}

std::vector<std::string> sessionEnvironment(const XServer& server, const SessionBus* session)
{
    std::vector<std::string> environment;
    for (const std::string& entry : environmentFor(server)) {
        // Variables that could lead a program to the user's own session, settings or speech server
        // are dropped first, so the entries added below have no older duplicates.
        if (!startsWithAny(entry, {"DBUS_", "AT_SPI_", "NO_AT_BRIDGE=", "HOME=", "XDG_", "SPEECHD_"})) {
            environment.push_back(entry);
        }
    }
    // The home comes first because the four directories lie inside it. It depends only on the
    // server's scratch path, so all programs given this environment on one server share it.
    const std::string home = makeDir(server.scratchPath() + "/home");
    environment.insert(environment.end(),
                       {"HOME=" + home, "XDG_RUNTIME_DIR=" + makeDir(home + "/runtime"),
                        "XDG_CONFIG_HOME=" + makeDir(home + "/config"), "XDG_DATA_HOME=" + makeDir(home + "/data"),
                        "XDG_CACHE_HOME=" + makeDir(home + "/cache")});
    if (session != nullptr) {
        environment.push_back("DBUS_SESSION_BUS_ADDRESS=" + session->address());
    }
    return environment;
}

ProbeResult probe(const std::vector<std::string>& environment, const std::vector<std::string>& arguments)
{
    std::vector<std::string> command = {python, probeScript};
    command.insert(command.end(), arguments.begin(), arguments.end());
    Program program(command, environment);
    if (!program.waitForExit(30s)) {
        return {false, "the probe did not end: " + program.err()};
    }
    // An exit status means something only after a normal exit, so a probe ended by a signal counts
    // as failed. On success the text is standard output alone; on failure the error output follows
    // it.
    const bool ok = program.exitedNormally() && program.exitStatus() == 0;
    return {ok, ok ? program.out() : program.out() + program.err()};
}

namespace {

// Whether a process named orca runs for this user, as Orca itself asks
// before it starts (and refuses to).
bool orcaRunsForThisUser()
{
    DIR* processes = opendir("/proc");
    if (processes == nullptr) {
        return false;
    }
    bool found = false;
    while (const dirent* entry = readdir(processes)) {
        const std::string dir = std::string("/proc/") + entry->d_name;
        struct stat owner {};
        // Process directories are named by number, which passes over entries such as "self". A
        // process may end between the listing and this stat, which then fails and skips it. The
        // comm file ends in a newline, hence "orca\n".
        if (entry->d_name[0] >= '1' && entry->d_name[0] <= '9' && stat(dir.c_str(), &owner) == 0 &&
            owner.st_uid == getuid() && readFile(dir + "/comm") == "orca\n") {
            found = true;
            break;
        }
    }
    closedir(processes);
    return found;
}

}  // namespace

std::unique_ptr<Program> startWatcher(const XServer& server, const std::vector<std::string>& environment)
{
    auto watcher = std::make_unique<Program>(std::vector<std::string>{python, probeScript, "watch"}, environment);
    // Waiting for this line keeps a test from causing events before the watcher listens. The
    // watcher is returned even if the line never came.
    waitFor(server.display(), 30s, [&] { return watcher->out().find("listening\n") != std::string::npos; });
    return watcher;
}

// Orca speaks to a private speech-dispatcher, whose one module appends each utterance to a text
// file that speech() reads. The order matters: sessionEnvironment() makes the home that the files
// go into, and the dispatcher needs its configuration before it starts and its socket before Orca
// does.
ScreenReader::ScreenReader(const XServer& server, const SessionBus& session)
{
    std::vector<std::string> environment = sessionEnvironment(server, &session);
    home_ = server.scratchPath() + "/home";
    // ALSA's default device becomes the null one, so the dispatcher's "alsa" output needs no sound
    // hardware.
    writeFile(home_ + "/.asoundrc", "pcm.!default { type null }\n");
    const std::string config = makeDir(server.scratchPath() + "/speech-dispatcher");
    const std::string socket = config + "/speechd.sock";
    speechFile_ = server.scratchPath() + "/speech.txt";
    writeFile(speechFile_, "");
    // sd_generic runs the command for each utterance with $DATA in it,
    // quotes escaped for the shell.
    makeDir(config + "/modules");
    // The command appends, so earlier utterances stay in the file, one to a line. Four backslashes
    // here leave two in the file, one of them for the configuration's own quoting.
    writeFile(config + "/modules/capture.conf", "GenericExecuteSynth \"printf '%s\\\\n' '$DATA' >> " + speechFile_ +
                                                    "\"\n"
                                                    "AddVoice \"en\" \"MALE1\" \"en\"\n"
                                                    "GenericLanguage \"en\" \"en\" \"utf-8\"\n");
    writeFile(config + "/speechd.conf",
              "CommunicationMethod \"unix_socket\"\n"
              "SocketPath \"" +
                  socket +
                  "\"\n"
                  "LogDir \"" +
                  config +
                  "\"\n"
                  "AudioOutputMethod \"alsa\"\n"
                  "AddModule \"capture\" \"sd_generic\" \"capture.conf\"\n"
                  "DefaultModule capture\n"
                  "DefaultLanguage \"en\"\n");
    // It runs in the foreground so that dispatcher_ holds the process, and the zero timeout keeps
    // it from quitting while no client is connected.
    dispatcher_ = std::make_unique<Program>(
        std::vector<std::string>{"speech-dispatcher", "--run-single", "--config-dir", config, "--timeout", "0"},
        environment);
    struct stat seen {};
    if (!waitFor(server.display(), 20s, [&] { return stat(socket.c_str(), &seen) == 0; })) {
        failure_ =
            "speech-dispatcher did not start: " + dispatcher_->err() + readFile(config + "/speech-dispatcher.log");
        return;
    }
    // Added after the dispatcher has started, for Orca alone: it points Orca's speech client at
    // this socket instead of the default one.
    environment.push_back("SPEECHD_ADDRESS=unix_socket:" + socket);
    // This goes into unavailable_ and not failure_: the machine's state prevents the run, and
    // nothing started here went wrong.
    if (orcaRunsForThisUser()) {
        unavailable_ = "another Orca runs for this user, and Orca runs once a user";
        return;
    }
    orca_ = std::make_unique<Program>(std::vector<std::string>{"orca", "--user-prefs", makeDir(home_ + "/orca")},
                                      environment);
    // Orca says so once it reads the desktop.
    if (!waitFor(server.display(), 60s, [&] { return speech().find("Screen reader on") != std::string::npos; })) {
        failure_ = "Orca did not start: " + orca_->out() + orca_->err() + speech();
    }
}

std::string ScreenReader::speech() const
{
    return readFile(speechFile_);
}
