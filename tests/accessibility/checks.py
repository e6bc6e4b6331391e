"""What the screen-reader scripts share: expectations that are counted, and keys typed as a
person types them."""

import subprocess
import sys

failures = []


def expect(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL:", what, file=sys.stderr)
    return condition


def keys(*names, delay_ms, timeout):
    subprocess.run(["xdotool", "key", "--delay", str(delay_ms), *names], check=True,
                   timeout=timeout)


def outcome(success):
    """Prints the result and gives the exit status: 1 if any expectation failed."""
    print(f"{len(failures)} failure(s)" if failures else success)
    return 1 if failures else 0
