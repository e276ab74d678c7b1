"""Reads the cash desk's accessibility tree over AT-SPI: finds the panel "PC 05" and its "Spustit"
button, presses the button through its action and waits for the panel's open (checked) state.
Argument: the program's process id."""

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


def main():
    pid = int(sys.argv[1])
    app = wait_for("the program on the accessibility bus", lambda: application(pid))
    panel = wait_for('"PC 05"', lambda: descendant(app, lambda n: n.name == "PC 05"))
    button = wait_for(
        '"Spustit" in PC 05',
        lambda: descendant(
            panel, lambda n: n.name == "Spustit" and n.getRole() == pyatspi.ROLE_PUSH_BUTTON
        ),
    )
    if panel.getState().contains(pyatspi.STATE_CHECKED):
        sys.exit("PC 05 is open before its button was pressed")
    action = button.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    press = next((i for i, name in enumerate(names) if name.lower() in ("press", "click")), None)
    if press is None:
        sys.exit(f"the button has no press action: {names}")
    action.doAction(press)
    wait_for(
        lambda: f"PC 05 open (button {button.name!r}, states {panel.getState().getStates()})",
        lambda: panel.getState().contains(pyatspi.STATE_CHECKED),
    )
    wait_for('"Ukončit" on the button', lambda: button.name == "Ukončit")
    print("PC 05:", panel.description)


main()
