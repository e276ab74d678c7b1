"""Opens a pairing at the cash desk as an administrator would, over AT-SPI: "Stanice › Přidat
stanici…", the page's "Spárovat" for the station it offers first, and prints the code the page
shows. With --close it presses the page's "Zavřít" instead.
Arguments: the program's process id, and --close for the second use."""

import sys

import pyatspi

from atspitree import application, descendant, wait_for


def press(node):
    action = node.queryAction()
    names = [action.getName(i).lower() for i in range(action.nActions)]
    for wanted in ("press", "click", "toggle", "trigger"):
        if wanted in names:
            action.doAction(names.index(wanted))
            return
    sys.exit(f"{node.name!r} has no press action: {names}")


def text_of(node):
    text = node.queryText()
    return text.getText(0, text.characterCount)


def main():
    pid = int(sys.argv[1])
    app = wait_for("the program on the accessibility bus", lambda: application(pid))
    if len(sys.argv) > 2 and sys.argv[2] == "--close":
        page = wait_for('the page "Přidat stanici"', lambda: descendant(
            app, lambda n: n.name == "Přidat stanici" and n.getRole() != pyatspi.ROLE_MENU_ITEM))
        press(wait_for('"Zavřít"', lambda: descendant(
            page, lambda n: n.name == "Zavřít" and n.getRole() == pyatspi.ROLE_PUSH_BUTTON)))
        wait_for("the page closed", lambda: not descendant(
            app, lambda n: n.name == "Přidat stanici" and n.getRole() != pyatspi.ROLE_MENU_ITEM))
        return
    item = wait_for(
        '"Přidat stanici…"',
        lambda: descendant(
            app, lambda n: n.name == "Přidat stanici…" and n.getRole() == pyatspi.ROLE_MENU_ITEM
        ),
    )
    press(item)
    button = wait_for(
        '"Spárovat" on the page',
        lambda: descendant(
            app, lambda n: n.name == "Spárovat" and n.getRole() == pyatspi.ROLE_PUSH_BUTTON
        ),
    )
    press(button)
    field = wait_for(
        '"Kód párování"',
        lambda: descendant(app, lambda n: n.name == "Kód párování" and len(text_of(n)) == 14),
    )
    print(text_of(field))


main()
