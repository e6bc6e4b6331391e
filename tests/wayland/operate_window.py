"""Reads and operates Tellwisp Sender's windows through AT-SPI where no input can be sent to
them: on Wayland.

    operate_window.py send MESSAGE        writes MESSAGE into the memo and presses Send Push
    operate_window.py answer CAPTION TEXT BUTTON
                                          the program shows one window, the message box CAPTION
                                          saying TEXT; presses its BUTTON

Started by the Wayland scenarios inside a private D-Bus session. Each failed expectation is
printed; the exit status is 1 if any failed. Every wait is bounded.
"""

import os
import sys

import pyatspi

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "accessibility"))
import checks  # noqa: E402
from checks import expect  # noqa: E402
from read_window import actions, control, do_action, find_window, wait_until  # noqa: E402

TITLE = "Tellwisp Sender 1.2"
# The buttons of the program's boxes, in the order they are shown.
BUTTONS = {"cURL not installed": ["OK"], "Values not set": ["Yes", "No"]}


def send(message):
    window = find_window(TITLE)
    if not expect(window is not None, f"no window '{TITLE}' on the bus"):
        return
    memo = control(window, pyatspi.ROLE_TEXT, "Notification text")
    send_push = control(window, pyatspi.ROLE_PUSH_BUTTON, "Send Push")
    expect("Press" not in actions(send_push), "Send Push can be pressed before anything is written")
    expect(memo.queryEditableText().setTextContents(message), "the memo refused the text")
    expect(
        wait_until(lambda: memo.queryText().getText(0, -1) == message),
        f"the memo reads '{memo.queryText().getText(0, -1)}'",
    )
    if expect(
        wait_until(lambda: "Press" in actions(send_push)),
        "Send Push cannot be pressed after writing the message",
    ):
        do_action(send_push, "Press")


def program():
    found = []

    def application():
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == TITLE:
                return app
        return None

    wait_until(lambda: found.append(application()) or found[-1] is not None, 30)
    return found[-1]


def descendants(node, role):
    return pyatspi.findAllDescendants(node, lambda child: child.getRole() == role)


def answer(caption, text, button):
    app = program()
    if not expect(app is not None, f"no application '{TITLE}' on the bus"):
        return
    shown = []

    def box_shown():
        shown[:] = [
            window
            for window in app
            if window is not None and pyatspi.STATE_SHOWING in window.getState().getStates()
        ]
        return any(window.name == caption for window in shown)

    if not expect(wait_until(box_shown), f"no box '{caption}'"):
        return
    expect(
        [window.name for window in shown] == [caption]
        and shown[0].getRole() in (pyatspi.ROLE_ALERT, pyatspi.ROLE_DIALOG),
        f"the program shows {[(w.getRoleName(), w.name) for w in shown]}, not the box alone",
    )
    box = next(window for window in shown if window.name == caption)
    labels = [node.name for node in descendants(box, pyatspi.ROLE_LABEL)]
    expect(text in labels, f"the box says {labels}, not '{text}'")
    buttons = descendants(box, pyatspi.ROLE_PUSH_BUTTON)
    expect(
        [node.name for node in buttons] == BUTTONS[caption],
        f"the box has the buttons {[node.name for node in buttons]}",
    )
    pressed = [node for node in buttons if node.name == button]
    if expect(pressed, f"the box has no button {button}"):
        do_action(pressed[0], "Press")


def main():
    command, arguments = sys.argv[1], sys.argv[2:]
    try:
        if command == "send" and len(arguments) == 1:
            send(*arguments)
        elif command == "answer" and len(arguments) == 3:
            answer(*arguments)
        else:
            print(__doc__, file=sys.stderr)
            return 2
    except AssertionError as error:
        expect(False, str(error))
    return checks.outcome(f"{command}: done")


if __name__ == "__main__":
    sys.exit(main())
