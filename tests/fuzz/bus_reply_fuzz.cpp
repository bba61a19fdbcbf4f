// Fuzz target: replies from the buses about accessibility, as a message of any signature arrives on the wire.
#include "question_box/x11/accessibility/replies.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

using namespace questionbox;  // the question box's names, which this exercises

namespace {

// libdbus linked, in place of the calls the box looks up at run time.
#define VANTRELLE_LINK_CALL(name) calls.name = &::name;

DbusCalls linkedCalls()
{
    DbusCalls calls;
    VANTRELLE_DBUS_CALLS(VANTRELLE_LINK_CALL)
    return calls;
}

#undef VANTRELLE_LINK_CALL

const DbusCalls dbus = linkedCalls();

void appendCard32(std::string& out, std::uint32_t value)
{
    for (int byte = 0; byte < 4; ++byte) {
        out.push_back(static_cast<char>((value >> (8 * byte)) & 0xff));
    }
}

void padTo8(std::string& out)
{
    out.resize((out.size() + 7) & ~std::size_t{7}, '\0');
}

// A method return in the wire form, with the signature and the body that
// the input gives: its first byte is the signature's length, the signature
// follows and the body is the rest; it is at least one byte. libFuzzer cannot see into libdbus, so
// the frame is made here and the mutations go to the signature and body.
std::string methodReturn(const std::uint8_t* data, std::size_t size)
{
    const std::size_t signatureLength = std::min<std::size_t>(data[0], size - 1);
    const std::string signature(reinterpret_cast<const char*>(data) + 1, signatureLength);
    const std::string body(reinterpret_cast<const char*>(data) + 1 + signatureLength, size - 1 - signatureLength);
    std::string fields;
    fields += std::string("\x05\x01u\0", 4);  // the reply serial, a UINT32
    appendCard32(fields, 1);
    fields += std::string("\x08\x01g\0", 4);  // the signature, a SIGNATURE
    fields.push_back(static_cast<char>(signatureLength));
    fields += signature;
    fields.push_back('\0');
    std::string message = "l\x02\x00\x01";  // little-endian, method return, no flags, version 1
    appendCard32(message, static_cast<std::uint32_t>(body.size()));
    appendCard32(message, 2);  // its serial
    appendCard32(message, static_cast<std::uint32_t>(fields.size()));
    message += fields;
    padTo8(message);
    return message + body;
}

}  // namespace

// libdbus only warns where its calls are misused, such as a value read as
// another type than it has; here that ends the run.
extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/)
{
    setenv("DBUS_FATAL_WARNINGS", "1", 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0 || size > 1 << 16) {
        return 0;
    }
    // A whole message where the input begins as one does, with its byte
    // order; otherwise a method return made of it. libdbus checks either as
    // it does on receipt, and only a valid one is read.
    const bool whole = data[0] == 'l' || data[0] == 'B';
    const std::string wire = whole ? std::string(reinterpret_cast<const char*>(data), size) : methodReturn(data, size);
    DBusError error;
    dbus_error_init(&error);
    DBusMessage* reply = dbus_message_demarshal(wire.data(), static_cast<int>(wire.size()), &error);
    dbus_error_free(&error);
    if (reply == nullptr) {
        return 0;
    }
    readStatus(dbus, reply);
    std::string text;
    if (readString(dbus, reply, text) == Reading::yes && text.empty()) {
        std::abort();
    }
    dbus_message_unref(reply);
    return 0;
}
