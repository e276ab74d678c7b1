"""Reads the cash desk's accessibility tree over AT-SPI as a screen reader does. Arguments: the
program's process id and what to check:
  logon            the logon dialog's fields named by their captions
  station          the panel "PC 05" and its "Spustit" button; pressed, the panel is open
  popup NAME...    a shown popup menu, a child of the application, with these entries
  window TITLE     a window (a frame, not a filler) of that title
  fields NAME...   input fields of these names
  button NAME      a push or toggle button of that name that has a press action
  report           the day report's date fields named, its heading and tables with headers"""

import sys

import pyatspi

from atspitree import application, descendant, wait_for


def descendants(node, test, found=None):
    found = [] if found is None else found
    if test(node):
        found.append(node)
    for child in node:
        if child is not None:
            descendants(child, test, found)
    return found


def named(node, caption):
    """A field is named by its caption: as its name, or (a combo box, whose name is its choice)
    by the caption it is labelled by, which a screen reader reads before it."""
    if node.name == caption:
        return True
    for relation in node.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            for i in range(relation.getNTargets()):
                if relation.getTarget(i).name.rstrip(":") == caption:
                    return True
    return False


def logon(app):
    for name, role in (("Heslo", pyatspi.ROLE_PASSWORD_TEXT), ("Uživatel", pyatspi.ROLE_COMBO_BOX)):
        wait_for(
            f'"{name}" field in the logon dialog',
            lambda: descendant(app, lambda n: n.getRole() == role and named(n, name)),
        )
    print("logon: Heslo, Uživatel")


def station(app):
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


def popup(app, names):
    def shown_menu():
        for child in app:
            if child is not None and child.getRole() == pyatspi.ROLE_POPUP_MENU:
                entries = [item.name for item in child if item is not None and item.name]
                if all(name in entries for name in names):
                    return child
        return None

    menu = wait_for(f"a popup menu with {names} among the application's children", shown_menu)
    print("popup:", [item.name for item in menu if item is not None])


def window(app, title):
    frame = wait_for(
        f'the window "{title}"',
        lambda: next(
            (c for c in app if c is not None and c.name == title and
             c.getRole() in (pyatspi.ROLE_FRAME, pyatspi.ROLE_WINDOW, pyatspi.ROLE_DIALOG)),
            None,
        ),
    )
    print("window:", frame.name, frame.getRoleName())


def report(app):
    dialog = wait_for(
        'the window "Denní přehled"',
        lambda: next((c for c in app if c is not None and c.name == "Denní přehled"), None),
    )
    for name in ("Od", "Do"):
        wait_for(f'the date field "{name}"', lambda: descendant(dialog, lambda n: named(n, name)))
    heading = wait_for(
        "the report's heading",
        lambda: descendant(
            dialog, lambda n: n.getRole() == pyatspi.ROLE_HEADING and n.name.startswith("Tržby")
        ),
    )
    tables = wait_for(
        "the report's tables",
        lambda: descendants(dialog, lambda n: n.getRole() == pyatspi.ROLE_TABLE),
    )
    table = next((t for t in tables if t.name == "Po dnech"), tables[0])
    cells = table.queryTable()
    header = cells.getColumnHeader(0)
    if header is None or not header.name:
        sys.exit(f"the table {table.name!r} has no column header")
    texts = [node.name for node in descendants(dialog, lambda n: n.getRole() == pyatspi.ROLE_TABLE_CELL)]
    if any("\ufdd0" in text or "\ufdd1" in text or "\u2029" in text for text in texts):
        sys.exit("a cell carries the rich text's marks")
    print("report:", heading.name, [t.name for t in tables], header.name)


def fields(app, names):
    roles = (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY, pyatspi.ROLE_SPIN_BUTTON)
    for name in names:
        wait_for(
            f'the field "{name}"',
            lambda: descendant(app, lambda n: n.getRole() in roles and named(n, name)),
        )
    print("fields:", names)


def button(app, name):
    roles = (pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TOGGLE_BUTTON)
    found = wait_for(
        f'the button "{name}"',
        lambda: descendant(app, lambda n: n.getRole() in roles and n.name == name),
    )
    action = found.queryAction()
    if action.nActions == 0:
        sys.exit(f"the button {name!r} has no action")
    print("button:", found.name, found.getRoleName())


def main():
    pid = int(sys.argv[1])
    what = sys.argv[2] if len(sys.argv) > 2 else "station"
    app = wait_for("the program on the accessibility bus", lambda: application(pid))
    if what == "logon":
        logon(app)
    elif what == "station":
        station(app)
    elif what == "popup":
        popup(app, sys.argv[3:])
    elif what == "window":
        window(app, sys.argv[3])
    elif what == "fields":
        fields(app, sys.argv[3:])
    elif what == "button":
        button(app, sys.argv[3])
    elif what == "report":
        report(app)
    else:
        sys.exit(f"unknown check {what}")


main()
