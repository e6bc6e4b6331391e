"""Reads and operates Tellwisp Sender's window through AT-SPI, as a screen reader does.

Started by screen_reader.sh inside a private D-Bus session, once the window is shown and has the
keyboard focus. Keys are typed with xdotool, as a person would; everything else goes through
the accessibility bus. Each failed expectation is printed; the exit status is 1 if any failed.
Every wait is bounded.
"""

import argparse
import subprocess
import sys
import time

import pyatspi
from gi.repository import Atspi, GLib

import checks
from checks import expect

TIMEOUT = 15  # seconds for anything to happen


def wait_until(predicate, seconds=TIMEOUT):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if predicate():
            return True
        time.sleep(0.1)
    return predicate()


def role_name(role):
    return getattr(role, "value_nick", str(role))


def states(node):
    return set(node.getState().getStates())


def actions(node):
    try:
        action = node.queryAction()
    except NotImplementedError:
        return []
    return [action.getName(i) for i in range(action.nActions)]


def do_action(node, name):
    action = node.queryAction()
    for i in range(action.nActions):
        if action.getName(i) == name:
            return action.doAction(i)
    raise AssertionError(f"{node.getRoleName()} '{node.name}' has no action {name}")


def keys(*names):
    checks.keys(*names, delay_ms=50, timeout=TIMEOUT)


def find_window(title):
    def window():
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is None or app.name != title:
                continue
            for child in app:
                if child is not None and child.getRole() == pyatspi.ROLE_FRAME:
                    return child
        return None

    found = []
    wait_until(lambda: found.append(window()) or found[-1] is not None, 30)
    return found[-1]


def control(window, role, name):
    for child in window:
        if child is not None and child.getRole() == role and child.name == name:
            return child
    raise AssertionError(f"no {role_name(role)} named '{name}' in the window")


def counter(window, counted):
    for child in window:
        if child.getRole() == pyatspi.ROLE_LABEL and child.name.startswith(counted + ": "):
            return child
    raise AssertionError(f"no counter of {counted}")


def qt_version(window):
    """The version of Qt that draws the window, as its application tells it: (6, 8) and so on."""
    version = window.getApplication().toolkitVersion
    return tuple(int(part) for part in version.split(".")[:2])


def check_box_actions(window):
    # Qt 6.8 lets a check box be pressed too, as a button is.
    if qt_version(window) >= (6, 8):
        return ["Toggle", "Press", "SetFocus"]
    return ["Toggle", "SetFocus"]


def check_controls(window, app_id):
    expect(window.name == "Tellwisp Sender 1.2", f"window named '{window.name}'")
    check_box = check_box_actions(window)
    # Role, name, description, actions and whether it is shown, of every control, as the window
    # starts: nothing typed, no option checked. The captions whose words the controls' names
    # hold are on the screen, but not shown to screen readers, which would read them twice.
    expected = [
        (pyatspi.ROLE_LABEL, "Notification Text:", "", [], False),
        (pyatspi.ROLE_LABEL, "Notification text: 107 characters left", "", [], True),
        (pyatspi.ROLE_TEXT, "Notification text", "Enter notification text", ["SetFocus"], True),
        (pyatspi.ROLE_LABEL, "Long text: 555 characters left", "", [], False),
        (pyatspi.ROLE_CHECK_BOX, "Long Text", "", check_box, True),
        (pyatspi.ROLE_TEXT, "Long Text", "Enter long text for notification", ["SetFocus"], False),
        (pyatspi.ROLE_CHECK_BOX, "Open URL", "", check_box, True),
        (pyatspi.ROLE_TEXT, "Open URL", "Enter URL to be opened", ["SetFocus"], False),
        (pyatspi.ROLE_CHECK_BOX, "Own Icon", "", check_box, True),
        (pyatspi.ROLE_TEXT, "Own Icon", "Enter your own icon URL", ["SetFocus"], False),
        (pyatspi.ROLE_CHECK_BOX, "Custom Notification Title", "", check_box, True),
        (pyatspi.ROLE_TEXT, "Custom Notification Title", "Enter your own notification title",
         ["SetFocus"], False),
        (pyatspi.ROLE_CHECK_BOX, "Picture In Notification", "", check_box, True),
        (pyatspi.ROLE_TEXT, "Picture In Notification", "Enter URL of picture", ["SetFocus"],
         False),
        (pyatspi.ROLE_LABEL, "Tellwisp AppID:", "", [], False),
        (pyatspi.ROLE_LABEL, "App ID " + app_id, "", [], True),
        (pyatspi.ROLE_LABEL, "Tellwisp Secret:", "", [], False),
        (pyatspi.ROLE_LABEL, "Secret set", "", [], True),
        (pyatspi.ROLE_LINK, "www.tellwisp.com", "Opens the web site http://www.tellwisp.com",
         ["Press", "SetFocus"], True),
        (pyatspi.ROLE_PUSH_BUTTON, "E-mail", "", ["Press", "SetFocus"], True),
        (pyatspi.ROLE_PUSH_BUTTON, "Reset Fields", "", ["Press", "SetFocus"], True),
        # Disabled while the message is empty: no action to take.
        (pyatspi.ROLE_PUSH_BUTTON, "Send Push", "", [], True),
    ]
    for role, name, description, action_names, shown in expected:
        what = f"{role_name(role)} '{name}'"
        try:
            node = control(window, role, name)
        except AssertionError as error:
            expect(False, str(error))
            continue
        if role == pyatspi.ROLE_CHECK_BOX:
            # Qt 6.8 says that a check box can be checked; Qt 6.4 leaves that to its role.
            checkable = qt_version(window) >= (6, 8)
            expect(
                (pyatspi.STATE_CHECKABLE in states(node)) == checkable,
                f"{what}: {'not ' if checkable else ''}checkable",
            )
        expect(node.description == description, f"{what}: description '{node.description}'")
        expect(actions(node) == action_names, f"{what}: actions {actions(node)}")
        expect(
            (pyatspi.STATE_SHOWING in states(node)) == shown,
            f"{what}: {'not ' if shown else ''}shown",
        )
    # The secret itself is nowhere.
    for child in window:
        expect("s3cr3t" not in child.name + child.description, f"the secret in '{child.name}'")


OPTION_FIELDS = ["Long Text", "Open URL", "Own Icon", "Custom Notification Title",
                 "Picture In Notification"]


def field_text(node):
    text = node.queryText()
    return text.getText(0, text.characterCount)


def check_hidden_fields_take_nothing(window):
    # An unchecked option's field is on the tree, not showing: what a tool writes into it must
    # not reach the request.
    for name in OPTION_FIELDS:
        field = control(window, pyatspi.ROLE_TEXT, name)
        expect(pyatspi.STATE_EDITABLE not in states(field), f"hidden field '{name}': editable")
        editable = field.queryEditableText()
        editable.insertText(0, "HIDDEN", len("HIDDEN"))
        editable.setTextContents("HIDDEN")
        expect(field_text(field) == "", f"hidden field '{name}' took '{field_text(field)}'")


def check_typing_announces_counter(window):
    """Typing into the message changes the counter's name, and the change is announced, so that
    a screen reader reads the new count (Orca does when it reads the memo, which the counter
    labels; orca_speech.sh hears what Orca says)."""
    announced = []

    def on_name_change(event):
        if event.source.getRole() == pyatspi.ROLE_LABEL:
            announced.append(event.source.name)
            if event.source.name == "Notification text: 105 characters left":
                pyatspi.Registry.stop()

    def type_message():
        subprocess.run(["xdotool", "type", "--delay", "50", "Hi"], check=True, timeout=TIMEOUT)
        return False

    pyatspi.Registry.registerEventListener(on_name_change, "object:property-change:accessible-name")
    GLib.timeout_add(300, type_message)
    GLib.timeout_add_seconds(TIMEOUT, lambda: pyatspi.Registry.stop() or False)
    pyatspi.Registry.start()
    pyatspi.Registry.deregisterEventListener(
        on_name_change, "object:property-change:accessible-name"
    )

    expect(
        "Notification text: 105 characters left" in announced,
        f"no announcement of 105 characters left; heard {announced}",
    )
    memo = control(window, pyatspi.ROLE_TEXT, "Notification text")
    labels = [
        relation.getTarget(0).name
        for relation in memo.getRelationSet()
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY
    ]
    if qt_version(window) >= (6, 8):
        # No label, which a screen reader would keep as it first read it: the memo's help text
        # (Qt 6.8 gives it) holds the count.
        expect(labels == [], f"the memo is labelled by {labels}")
        help_text = Atspi.Accessible.get_help_text(memo)
        expect(
            help_text == "Notification text: 105 characters left",
            f"the memo's help text is '{help_text}', not its count",
        )
    else:
        expect(
            labels == ["Notification text: 105 characters left"],
            f"the memo is labelled by {labels}, not by its counter alone",
        )
    expect(memo.queryText().getText(0, -1) == "Hi", "the message does not read 'Hi'")
    send = control(window, pyatspi.ROLE_PUSH_BUTTON, "Send Push")
    expect(actions(send) == ["Press", "SetFocus"], f"Send Push has actions {actions(send)}")


def opened_urls(path):
    try:
        with open(path, encoding="utf-8") as file:
            return file.read().splitlines()
    except FileNotFoundError:
        return []


def check_link_from_keyboard(window, opened):
    email = control(window, pyatspi.ROLE_PUSH_BUTTON, "E-mail")
    link = control(window, pyatspi.ROLE_LINK, "www.tellwisp.com")
    email.queryComponent().grabFocus()
    if not expect(
        wait_until(lambda: pyatspi.STATE_FOCUSED in states(email)), "E-mail did not take the focus"
    ):
        return
    # The link is the stop after E-mail, the last of the design's tab order.
    keys("Tab")
    if not expect(
        wait_until(lambda: pyatspi.STATE_FOCUSED in states(link)), "Tab does not reach the link"
    ):
        return
    keys("Return")
    expect(
        wait_until(lambda: opened_urls(opened) == ["http://www.tellwisp.com"]),
        f"Enter on the link opened {opened_urls(opened)}",
    )
    # Its press action opens it too, once.
    do_action(link, "Press")
    expect(
        wait_until(lambda: len(opened_urls(opened)) == 2)
        and opened_urls(opened)[1] == "http://www.tellwisp.com",
        f"the link's press action: opened {opened_urls(opened)}",
    )


def check_options_and_buttons_by_action(window, opened):
    own_icon = control(window, pyatspi.ROLE_CHECK_BOX, "Own Icon")
    field = control(window, pyatspi.ROLE_TEXT, "Own Icon")
    long_text = control(window, pyatspi.ROLE_CHECK_BOX, "Long Text")
    picture = control(window, pyatspi.ROLE_CHECK_BOX, "Picture In Notification")
    do_action(own_icon, "Toggle")
    expect(
        wait_until(lambda: pyatspi.STATE_CHECKED in states(own_icon)), "Own Icon is not checked"
    )
    expect(wait_until(lambda: pyatspi.STATE_SHOWING in states(field)), "its field is not shown")
    expect(pyatspi.STATE_EDITABLE in states(field), "the shown field is not editable")
    # An empty deletion deletes nothing.
    editable = field.queryEditableText()
    editable.insertText(0, "abcdef", 6)
    editable.deleteText(2, 2)
    expect(field_text(field) == "abcdef", f"an empty deletion left '{field_text(field)}'")
    do_action(long_text, "Toggle")
    expect(
        wait_until(lambda: pyatspi.STATE_ENABLED not in states(picture)),
        "Picture In Notification is not disabled by Long Text",
    )
    expect(
        wait_until(lambda: pyatspi.STATE_SHOWING in states(counter(window, "Long text"))),
        "the long-text counter is not shown",
    )

    before = len(opened_urls(opened))
    do_action(control(window, pyatspi.ROLE_PUSH_BUTTON, "E-mail"), "Press")
    expect(
        wait_until(lambda: len(opened_urls(opened)) == before + 1)
        and opened_urls(opened)[-1].startswith("mailto:support@tellwisp.com?subject="),
        f"E-mail's press action: opened {opened_urls(opened)}",
    )

    do_action(control(window, pyatspi.ROLE_PUSH_BUTTON, "Reset Fields"), "Press")
    expect(
        wait_until(lambda: pyatspi.STATE_CHECKED not in states(own_icon)),
        "Reset Fields left Own Icon checked",
    )
    expect(
        wait_until(lambda: pyatspi.STATE_SHOWING not in states(field)),
        "Reset Fields left the icon field shown",
    )
    expect(pyatspi.STATE_ENABLED in states(picture), "Reset Fields left the picture disabled")
    expect(
        wait_until(
            lambda: counter(window, "Notification text").name
            == "Notification text: 107 characters left"
        ),
        f"after Reset the counter reads '{counter(window, 'Notification text').name}'",
    )


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--title", required=True)
    parser.add_argument("--app-id", required=True)
    parser.add_argument("--opened", required=True, help="file the stand-in opener writes")
    options = parser.parse_args()

    window = find_window(options.title)
    if window is None:
        print(f"FAIL: no application '{options.title}' with a frame on the bus", file=sys.stderr)
        return 1
    steps = [
        lambda: check_controls(window, options.app_id),
        lambda: check_hidden_fields_take_nothing(window),
        lambda: check_typing_announces_counter(window),
        lambda: check_link_from_keyboard(window, options.opened),
        lambda: check_options_and_buttons_by_action(window, options.opened),
    ]
    for step in steps:
        try:
            step()
        except (AssertionError, subprocess.SubprocessError) as error:
            expect(False, str(error))
    return checks.outcome("The window reads and works through AT-SPI")


if __name__ == "__main__":
    sys.exit(main())
