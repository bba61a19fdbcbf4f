#!/usr/bin/python3
"""Reads the accessibility bus as a screen reader does, for the end-to-end tests.

  atspi_probe.py tree APP      prints APP's accessible tree, one object a line
  atspi_probe.py apps          prints the names of the applications the registry holds
  atspi_probe.py watch         prints each focus and window event as it comes
  atspi_probe.py click APP BUTTON   does the push button's "click" action

Objects are printed as: role "name" [states] actions=[...] at=x,y,wxh
(screen coordinates), indented two spaces a level. The watcher prints
"listening" once its listeners are registered.
"""
import sys

import pyatspi

STATES = [("active", pyatspi.STATE_ACTIVE), ("default", pyatspi.STATE_IS_DEFAULT), ("enabled", pyatspi.STATE_ENABLED),
          ("focusable", pyatspi.STATE_FOCUSABLE), ("focused", pyatspi.STATE_FOCUSED), ("modal", pyatspi.STATE_MODAL),
          ("sensitive", pyatspi.STATE_SENSITIVE), ("showing", pyatspi.STATE_SHOWING),
          ("visible", pyatspi.STATE_VISIBLE)]


def describe(obj):
    role = obj.getRoleName()
    states = obj.getState()
    shown = [name for name, state in STATES if states.contains(state)]
    line = '%s "%s" [%s]' % (role, obj.name, " ".join(shown))
    try:
        action = obj.queryAction()
        line += " actions=[%s]" % " ".join(action.getName(i) for i in range(action.nActions))
    except NotImplementedError:
        pass
    try:
        x, y, width, height = obj.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        line += " at=%d,%d,%dx%d" % (x, y, width, height)
    except NotImplementedError:
        pass
    return line


def applications():
    desktop = pyatspi.Registry.getDesktop(0)
    return [app for app in desktop if app is not None]


def application(name):
    for app in applications():
        if app.name == name:
            return app
    sys.exit("no application %s on the bus" % name)


def print_tree(obj, depth=0):
    print("  " * depth + describe(obj))
    for child in obj:
        print_tree(child, depth + 1)


def find(obj, role, name):
    if obj.getRole() == role and obj.name == name:
        return obj
    for child in obj:
        found = find(child, role, name)
        if found is not None:
            return found
    return None


def watch():
    def on_event(event):
        source = event.source
        print('%s %d "%s" %s' % (event.type, event.detail1, source.name, source.getRoleName()), flush=True)

    for kind in ["object:state-changed:focused", "window:activate", "window:create"]:
        pyatspi.Registry.registerEventListener(on_event, kind)
    pyatspi.Registry.registerEventListener(lambda event: None, "object:state-changed:active")
    print("listening", flush=True)
    pyatspi.Registry.start()


def main():
    command = sys.argv[1]
    if command == "tree":
        print_tree(application(sys.argv[2]))
    elif command == "apps":
        # Every application the registry holds, answering or not.
        desktop = pyatspi.Registry.getDesktop(0)
        for index in range(desktop.childCount):
            try:
                print(desktop.getChildAtIndex(index).name)
            except Exception as error:  # an application that no longer answers
                print("(no answer: %s)" % error)
    elif command == "watch":
        watch()
    elif command == "click":
        button = find(application(sys.argv[2]), pyatspi.ROLE_PUSH_BUTTON, sys.argv[3])
        if button is None:
            sys.exit("no push button " + sys.argv[3])
        print("done" if button.queryAction().doAction(0) else "refused", flush=True)
    else:
        sys.exit("unknown command " + command)


main()
