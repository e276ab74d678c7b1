"""What the AT-SPI scripts of the end-to-end tests share: waiting for a tree still being built,
finding the program on the bus by its process id, and a walk down its tree."""

import sys
import time

import pyatspi

DEADLINE = time.monotonic() + 45


def wait_for(what, find):
    while time.monotonic() < DEADLINE:
        try:
            found = find()
        except Exception:  # a tree being built answers with errors for a moment
            found = None
        if found:
            return found
        time.sleep(0.2)
    sys.exit(f"not found: {what() if callable(what) else what}")


def application(pid):
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def descendant(node, test):
    if test(node):
        return node
    for child in node:
        if child is None:
            continue
        found = descendant(child, test)
        if found:
            return found
    return None
