#!/usr/bin/env bash
# Runs one Windows test executable under Wine for ctest (the build's cross-compiling
# emulator). QtTest's output through a pipe is lost under Wine, so the test writes its log to a
# file, which is shown afterwards. Wine's own settings (WINEPREFIX, WINEPATH, DISPLAY) come from
# the environment that scripts/test-windows.sh sets up.
#
#   scripts/windows/run-under-wine.sh TEST.exe [ARGUMENT...]
set -uo pipefail

program=$1
shift
log=$(mktemp "${TMPDIR:-/tmp}/tellwisp-wine-test.XXXXXX")
trap 'rm -f "$log"' EXIT
wine "$program" "$@" -o "$(winepath -w "$log"),txt" </dev/null
status=$?
cat "$log"
exit "$status"
