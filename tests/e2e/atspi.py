#!/usr/bin/python3
"""Reads a running program's windows through AT-SPI, for the end-to-end test.

Run with the system Python (/usr/bin/python3), which has pyatspi. The program is found by
its process id. Commands (each waits up to TIMEOUT seconds for what it looks for):

  ready PID TIMEOUT              the program has registered and shows a window
  extents PID TIMEOUT NAME...    one line per control: NAME X Y WIDTH HEIGHT (screen pixels);
                                 NAME may list other names it goes by: NAME|OTHER
  dialog PID TIMEOUT             a shown dialog or alert: its title, then one line per
                                 non-empty label text, as JSON {"title":..., "labels":[...]}
  nodialog PID TIMEOUT           no dialog or alert is shown any more
  text PID TIMEOUT NAME          the text of the shown editable field named NAME
  focused PID TIMEOUT            the name of the control that has the keyboard focus
  dump PID TIMEOUT               the shown windows' accessible trees: role, name, extents
  items PID TIMEOUT NAME [WANT]  the static-text (label) children of the control NAME, one line each:
                                 TEXT, a tab, "selected" or "-", a tab, X Y WIDTH HEIGHT; with
                                 WANT, waits until the lines without their extents read WANT
                                 (lines separated by "|")

Exit status 0 on success, 1 when the time runs out, 2 on a usage error.
"""
import json
import sys
import time

import pyatspi

DIALOG_ROLES = (pyatspi.ROLE_DIALOG, pyatspi.ROLE_ALERT)


def app_of(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        try:
            if app is not None and app.get_process_id() == pid:
                return app
        except Exception:  # an application that went away while we looked
            continue
    return None


def showing(acc):
    try:
        return acc.getState().contains(pyatspi.STATE_SHOWING)
    except Exception:
        return False


def windows(app):
    """The program's top-level windows that are shown."""
    result = []
    for i in range(app.childCount):
        w = app.getChildAtIndex(i)
        if w is not None and showing(w):
            result.append(w)
    return result


def walk(acc, depth=0):
    if acc is None or depth > 30:
        return
    yield acc
    try:
        n = acc.childCount
    except Exception:
        return
    for i in range(n):
        try:
            child = acc.getChildAtIndex(i)
        except Exception:
            continue
        yield from walk(child, depth + 1)


def poll(timeout, probe):
    """Calls probe until it answers something other than None, or the time runs out."""
    deadline = time.monotonic() + timeout
    while True:
        try:
            value = probe()
        except Exception:
            value = None
        if value is not None:
            return value
        if time.monotonic() >= deadline:
            return None
        time.sleep(0.05)


def ready(pid):
    app = app_of(pid)
    return True if app is not None and windows(app) else None


def extents(pid, wanted):
    """wanted: one entry per control, "NAME" or "NAME|OTHER|...", the names it may go by;
    the first name is the one printed."""
    app = app_of(pid)
    if app is None:
        return None
    found = {}
    for w in windows(app):
        for acc in walk(w):
            for entry in wanted:
                if entry not in found and acc.name in entry.split("|") and showing(acc):
                    found[entry] = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    if len(found) < len(wanted):
        return None
    return "\n".join("%s %d %d %d %d" % (e.split("|")[0], found[e].x, found[e].y,
                                          found[e].width, found[e].height) for e in wanted)


def dialog(pid):
    app = app_of(pid)
    if app is None:
        return None
    for w in windows(app):
        if w.getRole() not in DIALOG_ROLES:
            continue
        labels = [acc.name for acc in walk(w)
                  if acc.getRole() == pyatspi.ROLE_LABEL and acc.name]
        return json.dumps({"title": w.name, "labels": labels})
    return None


def nodialog(pid):
    app = app_of(pid)
    if app is None:
        return True
    return None if any(w.getRole() in DIALOG_ROLES for w in windows(app)) else True


def text(pid, name):
    app = app_of(pid)
    if app is None:
        return None
    for w in windows(app):
        for acc in walk(w):
            if acc.name == name and showing(acc) and \
                    acc.getState().contains(pyatspi.STATE_EDITABLE):
                t = acc.queryText()
                return t.getText(0, t.characterCount)
    return None


def focused(pid):
    app = app_of(pid)
    if app is None:
        return None
    for w in windows(app):
        for acc in walk(w):
            if acc.getState().contains(pyatspi.STATE_FOCUSED) and acc.name:
                return acc.name
    return None


def dump(pid):
    app = app_of(pid)
    if app is None:
        return None
    lines = []

    def visit(acc, depth):
        e = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        lines.append("%s%s %r %d,%d %dx%d%s" % ("  " * depth, acc.getRoleName(), acc.name,
                                              e.x, e.y, e.width, e.height,
                                              "" if showing(acc) else " (hidden)"))
        for i in range(acc.childCount):
            child = acc.getChildAtIndex(i)
            if child is not None:
                visit(child, depth + 1)
    for w in windows(app):
        visit(w, 0)
    return "\n".join(lines)


def items(pid, name, want):
    app = app_of(pid)
    if app is None:
        return None
    for w in windows(app):
        for acc in walk(w):
            if acc.name != name or not showing(acc):
                continue
            lines, short = [], []
            for i in range(acc.childCount):
                child = acc.getChildAtIndex(i)
                if child is None or child.getRole() not in (pyatspi.ROLE_LABEL, pyatspi.ROLE_STATIC):
                    continue
                selected = child.getState().contains(pyatspi.STATE_SELECTED)
                e = child.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
                short.append("%s\t%s" % (child.name, "selected" if selected else "-"))
                lines.append("%s\t%d %d %d %d" % (short[-1], e.x, e.y, e.width, e.height))
            if want is not None and "|".join(short) != want:
                return None
            return "\n".join(lines) if lines else True
    return None


def main(argv):
    if len(argv) < 4:
        print(__doc__, file=sys.stderr)
        return 2
    command, pid, timeout = argv[1], int(argv[2]), float(argv[3])
    if command == "ready":
        result = poll(timeout, lambda: ready(pid))
    elif command == "extents" and len(argv) > 4:
        result = poll(timeout, lambda: extents(pid, argv[4:]))
    elif command == "text" and len(argv) > 4:
        result = poll(timeout, lambda: text(pid, argv[4]))
    elif command == "focused":
        result = poll(timeout, lambda: focused(pid))
    elif command == "items" and len(argv) > 4:
        want = argv[5].replace("\\t", "\t") if len(argv) > 5 else None
        result = poll(timeout, lambda: items(pid, argv[4], want))
    elif command == "dump":
        result = poll(timeout, lambda: dump(pid))
    elif command == "dialog":
        result = poll(timeout, lambda: dialog(pid))
    elif command == "nodialog":
        result = poll(timeout, lambda: nodialog(pid))
    else:
        print(__doc__, file=sys.stderr)
        return 2
    if result is None:
        print("atspi.py %s: nothing found within %g s" % (command, timeout), file=sys.stderr)
        return 1
    if result is not True:
        print(result)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
