#!/usr/bin/python3
"""A stand-in for at-spi-bus-launcher's service on the session bus, for the end-to-end tests.

  accessibility_status.py IS_ENABLED SCREEN_READER_ENABLED ADDRESS

owns org.a11y.Bus and serves /org/a11y/bus as at-spi-bus-launcher does, but
with org.a11y.Status's two switches each as given, 1 or 0, apart: the
launcher turns both on when either is set. org.a11y.Bus.GetAddress names the
accessibility bus at ADDRESS. Prints "ready" once it owns the name.
"""
import sys

from gi.repository import Gio, GLib

INTERFACES = """
<node>
  <interface name="org.a11y.Bus">
    <method name="GetAddress"><arg type="s" name="address" direction="out"/></method>
  </interface>
  <interface name="org.a11y.Status">
    <property name="IsEnabled" type="b" access="read"/>
    <property name="ScreenReaderEnabled" type="b" access="read"/>
  </interface>
</node>
"""


def main():
    switches = {"IsEnabled": sys.argv[1] == "1", "ScreenReaderEnabled": sys.argv[2] == "1"}
    address = sys.argv[3]
    node = Gio.DBusNodeInfo.new_for_xml(INTERFACES)
    loop = GLib.MainLoop()

    def call(connection, sender, path, interface, method, parameters, invocation):
        invocation.return_value(GLib.Variant("(s)", (address,)))

    def get(connection, sender, path, interface, name):
        return GLib.Variant("b", switches[name])

    def acquired(connection, name):
        for interface in node.interfaces:
            connection.register_object("/org/a11y/bus", interface, call, get, None)

    def owned(connection, name):
        print("ready", flush=True)

    def lost(connection, name):
        print("could not own " + name, file=sys.stderr, flush=True)
        loop.quit()

    Gio.bus_own_name(Gio.BusType.SESSION, "org.a11y.Bus", Gio.BusNameOwnerFlags.NONE, acquired, owned, lost)
    loop.run()
    return 1


if __name__ == "__main__":
    sys.exit(main())
