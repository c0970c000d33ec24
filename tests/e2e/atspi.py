#!/usr/bin/python3
"""Reads a running program's windows through AT-SPI, for the end-to-end test.

Run with the system Python (/usr/bin/python3), which has pyatspi. The program is found by
its process id. Commands (each waits up to TIMEOUT seconds for what it looks for):

  ready PID TIMEOUT              the program has registered and shows a window
  extents PID TIMEOUT NAME...    one line per control: NAME X Y WIDTH HEIGHT (screen pixels)
  dialog PID TIMEOUT             a shown dialog or alert: its title, then one line per
                                 non-empty label text, as JSON {"title":..., "labels":[...]}
  nodialog PID TIMEOUT           no dialog or alert is shown any more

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


def extents(pid, names):
    app = app_of(pid)
    if app is None:
        return None
    found = {}
    for w in windows(app):
        for acc in walk(w):
            if acc.name in names and acc.name not in found and showing(acc):
                found[acc.name] = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    if len(found) < len(names):
        return None
    return "\n".join("%s %d %d %d %d" % (n, found[n].x, found[n].y, found[n].width, found[n].height)
                     for n in names)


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


def main(argv):
    if len(argv) < 4:
        print(__doc__, file=sys.stderr)
        return 2
    command, pid, timeout = argv[1], int(argv[2]), float(argv[3])
    if command == "ready":
        result = poll(timeout, lambda: ready(pid))
    elif command == "extents" and len(argv) > 4:
        result = poll(timeout, lambda: extents(pid, argv[4:]))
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
