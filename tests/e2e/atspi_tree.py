#!/usr/bin/python3
"""Reads one application's tree from the accessibility bus, the way a screen reader sees it.

    atspi_tree.py APP_NAME [--dump FILE]

Prints every window with the number of push buttons, the ones without a name, and the
focusable controls without a name; exits 1 when a push button has no name."""
import sys
import time

import pyatspi

INTERACTIVE = {
    "push button", "toggle button", "check box", "radio button", "combo box", "text",
    "password text", "spin button", "slider", "page tab", "list", "table", "tree table",
    "menu item", "link",
}


def find_app(name, tries=40):
    for _ in range(tries):
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None and app.name.lower() == name.lower():
                return app
        time.sleep(0.25)
    return None


def walk(node, depth, out, limit=4000):
    if node is None or len(out) > limit:
        return
    try:
        role = node.getRoleName()
        name = node.name or ""
        states = node.getState()
        showing = states.contains(pyatspi.STATE_SHOWING)
        focusable = states.contains(pyatspi.STATE_FOCUSABLE)
        description = node.description or ""
    except Exception:  # a node that went away while being read
        return
    out.append((depth, role, name, description, showing, focusable))
    if role in ("table", "tree table") and node.childCount > 60:
        # Rows of a long list: the first few tell enough.
        children = [node.getChildAtIndex(i) for i in range(60)]
    else:
        children = [node.getChildAtIndex(i) for i in range(node.childCount)]
    for child in children:
        walk(child, depth + 1, out, limit)


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    app = find_app(sys.argv[1])
    if app is None:
        print("no application named %r on the accessibility bus" % sys.argv[1])
        return 2
    nodes = []
    walk(app, 0, nodes)
    dump = None
    if "--dump" in sys.argv:
        dump = open(sys.argv[sys.argv.index("--dump") + 1], "w")
    buttons = unnamed_buttons = 0
    unnamed_focusable = []
    for depth, role, name, description, showing, focusable in nodes:
        line = "%s[%s] %r%s%s" % ("  " * depth, role, name,
                                   (" (%s)" % description) if description else "",
                                   "" if showing else " hidden")
        if dump:
            print(line, file=dump)
        if role == "push button" and showing:
            buttons += 1
            if not name.strip():
                unnamed_buttons += 1
                print("unnamed push button:", line.strip())
        elif showing and focusable and role in INTERACTIVE and not name.strip():
            unnamed_focusable.append(line.strip())
    for line in unnamed_focusable:
        print("unnamed focusable control:", line)
    print("windows: %d" % sum(1 for n in nodes if n[0] == 1))
    print("push buttons shown: %d, without a name: %d" % (buttons, unnamed_buttons))
    print("other focusable controls without a name: %d" % len(unnamed_focusable))
    return 1 if unnamed_buttons else 0


if __name__ == "__main__":
    sys.exit(main())
