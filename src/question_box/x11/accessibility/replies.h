// Reading the buses' replies about accessibility, each checked against the type it must have before it is read.
//
// A reply comes from whichever program owns a name on the bus, so nothing
// in it is taken on trust: a reply of another signature is refused whole.
#pragma once

#include "question_box/x11/libraries/libraries.h"

#include <string>

namespace questionbox {

// What a reply said.
enum class Reading {
    yes,       // the reply says yes: enabled, or here is the name or address
    no,        // a well-formed reply that says no, or an error reply
    malformed  // a method return of another signature than the call's
};

// The signature of org.freedesktop.DBus.Properties.GetAll's reply.
constexpr const char* statusSignature = "a{sv}";

// org.freedesktop.DBus.Hello and org.a11y.Bus.GetAddress, whose replies are
// one string: the unique name or the address; yes where it is not empty, and
// then put in text.
Reading readString(const DbusCalls& dbus, DBusMessage* reply, std::string& text);

// GetAll of org.a11y.Status: yes when the boolean IsEnabled or
// ScreenReaderEnabled is set. A property of another type than boolean
// counts as unset.
Reading readStatus(const DbusCalls& dbus, DBusMessage* reply);

}  // namespace questionbox
