# SPDX-License-Identifier: GPL-3.0-or-later
# Walks Sorvel's accessible tree on the AT-SPI bus as a screen reader does, and fails on what
# one would stumble on: no dashboard window, a focusable control or a picture without a name, a
# table cell of a measured value without its grade. Run by scripts/a11y-e2e.sh.
import re
import sys
import time

import pyatspi

GRADES = re.compile(r", (좋음|보통|나쁨|매우나쁨)$")
INTERACTIVE = {pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TOGGLE_BUTTON, pyatspi.ROLE_CHECK_BOX, pyatspi.ROLE_COMBO_BOX,
               pyatspi.ROLE_ENTRY, pyatspi.ROLE_PAGE_TAB, pyatspi.ROLE_PAGE_TAB_LIST, pyatspi.ROLE_SPIN_BUTTON}


def application(deadline):
    while time.time() < deadline:
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and (app.name or "").lower().startswith("sorvel"):
                return app
        time.sleep(0.5)
    return None


def nodes(node, path=""):
    if node is None:
        return
    yield node, path
    for i in range(min(node.childCount, 2000)):
        try:
            child = node.getChildAtIndex(i)
        except Exception:
            continue
        if child is not None:
            yield from nodes(child, path + " > " + (child.name or child.getRoleName()))


def dashboard(app, deadline):
    # The window, once its air table has rows (the demo's replies are in).
    while time.time() < deadline:
        for i in range(app.childCount):
            window = app.getChildAtIndex(i)
            if window is None or "Sorvel" not in (window.name or ""):
                continue
            cells = [n for n, _ in nodes(window) if n.getRole() == pyatspi.ROLE_TABLE_CELL and "㎍/㎥" in (n.name or "")]
            if cells:
                return window
        time.sleep(0.5)
    return None


def main():
    deadline = time.time() + 40
    app = application(deadline)
    if app is None:
        print("a11y-walk: FAIL: Sorvel is not on the accessibility bus")
        return 1
    window = dashboard(app, deadline)
    if window is None:
        seen = [f"{w.getRoleName()} {w.name!r}" for w in (app.getChildAtIndex(i) for i in range(app.childCount)) if w is not None]
        print("a11y-walk: FAIL: no dashboard window with its air table in the application's tree; its windows: "
              + (", ".join(seen) or "none"))
        return 1
    problems = []
    graded = 0
    for node, path in nodes(window, window.name):
        role = node.getRole()
        states = node.getState()
        if not states.contains(pyatspi.STATE_SHOWING):
            continue
        named = bool((node.name or "").strip())
        if (states.contains(pyatspi.STATE_FOCUSABLE) or role in INTERACTIVE or role == pyatspi.ROLE_IMAGE) and not named \
                and role not in (pyatspi.ROLE_TABLE_CELL, pyatspi.ROLE_LIST_ITEM):
            problems.append(f"unnamed {node.getRoleName()}: {path}")
        if role == pyatspi.ROLE_TABLE_CELL and "㎍/㎥" in (node.name or ""):
            if GRADES.search(node.name):
                graded += 1
            else:
                problems.append(f"a cell without its grade: {node.name!r}")
    print(f"a11y-walk: {graded} air cells read with their grade")
    if problems:
        print("a11y-walk: FAIL:\n  " + "\n  ".join(problems[:40]))
        return 1
    print(f"a11y-walk: PASS: the dashboard window {window.name!r}")
    return 0


sys.exit(main())
