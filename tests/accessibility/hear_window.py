"""Listens to what the Orca screen reader says of Tellwisp Sender's window.

Started by orca_speech.sh inside a private D-Bus session, once the window is shown and has the
keyboard focus. It starts Orca with its debug log going to a pseudo-terminal, so that Orca writes
it line by line (to a file it would write blocks), and reads what Orca speaks from the log's
"SPEECH OUTPUT" lines. Keys are typed with xdotool, as a person would. Each step waits for
Orca's own log lines, never for a fixed time; every wait is bounded. Each failed expectation is
printed; the exit status is 1 if any failed.

What Orca must say is not written here: it is the table in docs/accessibility.md, one column for
each Orca version, so that the guide and the test cannot say different things.
"""

import argparse
import os
import pathlib
import re
import subprocess
import sys
import threading
import time
import tty

import checks
from checks import expect

TIMEOUT = 60  # seconds for Orca to say something expected; a busy machine slows it much
MESSAGE_MAX = 107

# Orca 48 writes a blank between the words and the voice; Orca 43 none.
SPOKEN = re.compile(r" - SPEECH OUTPUT: '(.*)' ?[\[{]")
COUNT = re.compile(r"(\d+) characters? left")
# Orca's last line before it handles events, keys among them: Orca 43's, then Orca 48's.
FLAT_REVIEW = re.compile(r"Handler is .*flat review", re.IGNORECASE)
READY = re.compile(r"ORCA: Starting (ATSPI registry|Atspi main event loop)")
GUIDE = pathlib.Path(__file__).resolve().parents[2] / "docs" / "accessibility.md"


def read_speech(version):
    """The guide's table of what Orca says, for this Orca version: each moment's texts in
    order, by the moment's name. A version between two columns takes the older one's."""
    rows = [line.strip().strip("|").split("|") for line in GUIDE.read_text().splitlines()
            if line.startswith("| Moment |") or line.startswith("| `")]
    header, *rows = rows
    columns = {int(m.group(1)): i for i, cell in enumerate(header)
               if (m := re.search(r"Orca (\d+)", cell))}
    if not columns or not rows:
        sys.exit(f"hear_window: no table of what Orca says in {GUIDE}")
    older = [v for v in columns if v <= version]
    column = columns[max(older) if older else min(columns)]
    speech = {}
    for row in rows:
        name = re.fullmatch(r"\s*`(\w+)`\s*", row[0])
        texts = re.findall(r'"([^"]*)"', row[column])
        if not name or not texts:
            sys.exit(f"hear_window: a row of {GUIDE} does not read: {'|'.join(row)}")
        speech[name.group(1)] = texts
    return speech


class OrcaLog:
    """Orca's debug log as it is written, kept line by line."""

    def __init__(self, copy_path):
        self.lines = []
        self._changed = threading.Condition()
        self._master, slave = os.openpty()
        tty.setraw(slave)  # no line-ending translation
        self.device = os.ttyname(slave)
        self._slave = slave
        self._copy = open(copy_path, "w", encoding="utf-8", errors="replace")
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        pending = b""
        while True:
            try:
                data = os.read(self._master, 65536)
            except OSError:
                break
            if not data:
                break
            pending += data
            *complete, pending = pending.split(b"\n")
            with self._changed:
                for raw in complete:
                    line = raw.decode("utf-8", errors="replace").rstrip("\r")
                    self.lines.append(line)
                    self._copy.write(line + "\n")
                self._copy.flush()
                self._changed.notify_all()

    def mark(self):
        with self._changed:
            return len(self.lines)

    def wait_for(self, found, start, seconds=TIMEOUT):
        """Waits until found(lines since start) is true; returns whether it came to be."""
        deadline = time.monotonic() + seconds
        with self._changed:
            while not found(self.lines[start:]):
                left = deadline - time.monotonic()
                if left <= 0:
                    return False
                self._changed.wait(left)
            return True

    def spoken(self, start, end=None):
        with self._changed:
            lines = self.lines[start:end]
        return [m.group(1) for m in map(SPOKEN.search, lines) if m]

    def wait_to_say(self, words, start, seconds=TIMEOUT):
        """Waits until Orca has said something containing `words` since `start`."""
        return self.wait_for(
            lambda lines: any(m and words in m.group(1) for m in map(SPOKEN.search, lines)),
            start,
            seconds,
        )


def keys(*names):
    checks.keys(*names, delay_ms=60, timeout=TIMEOUT)


def counts_said(spoken):
    return [s for s in spoken if "characters left" in s or "character left" in s]


def orca_version():
    """Orca's major version, such as 43 or 48, read from Orca's files: a second orca started
    beside the one under test would hold it up."""
    from orca import orca_platform  # pylint: disable=import-outside-toplevel

    return int(orca_platform.version.split(".")[0])


def start(log, speech):
    mark = 0
    expect(log.wait_to_say("Screen reader on", mark), "Orca did not start")
    # Keys typed before Orca listens to them would be lost or read out of turn.
    expect(
        log.wait_for(lambda lines: any(READY.search(line) for line in lines), mark),
        "Orca did not finish starting",
    )
    # Orca finds the window that has the focus and reads it with its focused control, each
    # text after the one before.
    for words in speech["start"]:
        if not expect(
            log.wait_to_say(words, mark),
            f"at start Orca did not say '{words}'; it said {log.spoken(mark)}",
        ):
            return
        mark = next(i for i in range(mark, len(log.lines))
                    if (m := SPOKEN.search(log.lines[i])) and words in m.group(1)) + 1


WORDS = "Hello from the screen reader test typing on towards the limit of the memo "


def type_letters(log, memo_text, count):
    """Types `count` letters more into the memo, the ones past its limit refused; memo_text
    gets what the memo holds."""
    # One key at a time, each handled by Orca before the next: typed faster than a busy
    # machine lets Orca follow, its queue overflows and it drops events, as it would for a
    # person typing then.
    for _ in range(count):
        letter = WORDS[len(memo_text) % len(WORDS)]
        key_mark = log.mark()
        keys("space" if letter == " " else letter)
        if len(memo_text) < MESSAGE_MAX:
            memo_text.append(letter)
            handled = "Dequeued object:text-caret-moved"
        else:
            handled = "KEYBOARD_EVENT"
        expect(
            log.wait_for(lambda lines: any(handled in line for line in lines), key_mark),
            f"Orca did not follow the typing of key {len(memo_text)}",
        )


def type_to_the_limit(log, memo_text, speech):
    """Types the memo full and two keys more."""
    mark = log.mark()
    type_letters(log, memo_text, MESSAGE_MAX - len(memo_text))
    # 20, 10 and 0 left, then 0 left for each refused key; nothing else. Each refused key waits
    # for its count: Orca 48 says a message once for two alike that wait in its queue.
    expected = [speech["count"][0].format(left=left) for left in (20, 10, 0, 0, 0)]
    complete = True
    for told in range(len(expected) - 2, len(expected) + 1):
        complete = complete and log.wait_for(
            lambda lines, told=told: len(counts_said(log.spoken(mark))) >= told, mark
        )
        if told < len(expected):
            type_letters(log, memo_text, 1)
    said = [s.rstrip(".") for s in counts_said(log.spoken(mark))]
    expect(
        complete and said == expected,
        f"while typing to the limit Orca said the counts {said}, not {expected}",
    )


def expect_count(log, start, words, left, what):
    """Expects Orca to have said the memo's count since `start` in `words`, as `left`, and no
    other."""
    expect(
        log.wait_to_say(words.format(left=left), start),
        f"{what} did not say '{words.format(left=left)}'; it said {log.spoken(start)}",
    )
    counts = {int(m.group(1)) for said in log.spoken(start) for m in COUNT.finditer(said)}
    expect(counts == {left}, f"{what} said the counts {sorted(counts)}, not only {left}")


def where_am_i(log, memo_text, left, speech):
    mark = log.mark()
    keys("KP_Enter")
    expect(
        log.wait_for(
            lambda lines: any("Handler is Perform the basic Where Am I" in line for line in lines),
            mark,
        ),
        "KP_Enter did not ask Orca where am I",
    )
    expect_count(log, mark, speech["where_am_i"][0], left, "Where Am I in the memo")
    # It reads the line of the memo that holds the cursor: the last.
    expect(
        log.wait_to_say(memo_text[-20:], mark),
        f"Where Am I in the memo did not read its text; it said {log.spoken(mark)}",
    )


def detailed_where_am_i(log, memo_text, left, speech):
    mark = log.mark()
    # Twice within Orca's double-click time.
    keys("KP_Enter", "KP_Enter")
    expect(
        log.wait_for(
            lambda lines: any(
                "Handler is Perform the detailed Where Am I" in line for line in lines
            ),
            mark,
        ),
        "KP_Enter twice did not ask Orca the detailed where am I",
    )
    detailed = None
    for i, line in enumerate(log.lines[mark:], mark):
        if "Handler is Perform the detailed Where Am I" in line:
            detailed = i
            break
    if detailed is None:
        return
    expect(
        log.wait_to_say(memo_text[-20:], detailed),
        f"detailed Where Am I did not read the memo; it said {log.spoken(detailed)}",
    )
    expect_count(log, detailed, speech["where_am_i"][0], left, "detailed Where Am I")
    errors = [line for line in log.lines[detailed:] if "Traceback" in line or "Error:" in line]
    expect(not errors, f"Orca failed during the detailed Where Am I: {errors}")


def flat_review(log, version):
    """Reads the window line by line with Orca's flat review; returns the lines."""
    # What flat review reads goes with a list of voices in Orca 43, with a voice family in
    # Orca 48; the keys it echoes with neither.
    if version >= 48:
        review = re.compile(r" - SPEECH OUTPUT: '(.*)' \{.*'family'")
    else:
        review = re.compile(r" - SPEECH OUTPUT: '(.*)'\[")
    read = []

    def next_line(start):
        found = []

        def has_line(lines):
            # What Orca says after it has taken the key: a Where Am I asked twice may still be
            # speaking before.
            taken = next((i for i, line in enumerate(lines) if FLAT_REVIEW.search(line)), None)
            if taken is None:
                return False
            found[:] = [m.group(1) for m in map(review.search, lines[taken:]) if m]
            return bool(found)

        return found[0] if log.wait_for(has_line, start) else None

    mark = log.mark()
    keys("Insert+KP_Home")  # to the window's first line
    line = next_line(mark)
    while line is not None and len(read) < 20:
        read.append(line)
        if "Send Push" in line:
            break
        mark = log.mark()
        keys("KP_Page_Up")  # the next line
        line = next_line(mark)
    expect(read and "Send Push" in read[-1], f"flat review did not reach the buttons: {read}")
    return read


def check_flat_review(read, app_id, speech):
    first = speech["flat_review_first"]
    expect(read[:1] == first, f"flat review's first line is {read[:1]}, not {first}")
    for words in (w.format(app_id=app_id) for w in speech["flat_review"]):
        expect(words in read, f"flat review has no line '{words}': {read}")
    last = speech["flat_review_last"]
    expect(read[-1:] == last, f"flat review's last line is {read[-1:]}, not {last}")
    for line in read:
        for words in ("characters left", "App ID", "AppID", "Secret", "Notification Text"):
            expect(
                line.lower().count(words.lower()) <= 1,
                f"flat review says '{words}' twice in '{line}'",
            )
        expect("Tellwisp" not in line, f"flat review reads a caption: '{line}'")


def reset(log, speech):
    # Reset Fields is six stops on in the window's tab order (the hidden fields take none).
    for stop in speech["tab_stops"]:
        mark = log.mark()
        keys("Tab")
        if not expect(
            log.wait_to_say(stop, mark), f"Tab did not reach {stop}; Orca said {log.spoken(mark)}"
        ):
            return
    mark = log.mark()
    keys("space")
    expect_count(log, mark, speech["reset"][0], MESSAGE_MAX, "Reset Fields")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--prefs", required=True, help="folder for Orca's settings")
    parser.add_argument("--log", required=True, help="where to keep Orca's debug log")
    parser.add_argument("--app-id", required=True)
    parser.add_argument("--secret", required=True)
    options = parser.parse_args()

    speech = read_speech(orca_version())
    log = OrcaLog(options.log)
    orca = subprocess.Popen(
        ["orca", "--disable", "braille", "--disable", "braille-monitor",
         "--user-prefs", options.prefs, "--debug-file", log.device],
        stdin=subprocess.DEVNULL,
    )
    memo_text = []
    try:
        steps = [
            lambda: start(log, speech),
            # Where Am I between the counts told while typing: the count it says is read then.
            lambda: type_letters(log, memo_text, 5),
            lambda: where_am_i(log, "".join(memo_text), MESSAGE_MAX - 5, speech),
            lambda: type_to_the_limit(log, memo_text, speech),
            lambda: where_am_i(log, "".join(memo_text), 0, speech),
            lambda: detailed_where_am_i(log, "".join(memo_text), 0, speech),
            lambda: check_flat_review(flat_review(log, orca_version()), options.app_id, speech),
            lambda: reset(log, speech),
        ]
        for step in steps:
            try:
                step()
            except (AssertionError, subprocess.SubprocessError) as error:
                expect(False, str(error))
        spoken = log.spoken(0)
        expect(
            not any(options.secret in s for s in spoken), "Orca spoke the secret"
        )
        expect(
            not any(options.secret in line for line in log.lines),
            "the secret is in Orca's log",
        )
        errors = [line for line in log.lines if "Traceback" in line]
        expect(not errors, f"Orca logged {len(errors)} error(s); see its log")
    finally:
        orca.terminate()
        try:
            orca.wait(10)
        except subprocess.TimeoutExpired:
            orca.kill()
            orca.wait()
    return checks.outcome("Orca says what it should")


if __name__ == "__main__":
    sys.exit(main())
