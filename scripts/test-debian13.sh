#!/usr/bin/env bash
# The Debian 13 pass: in a Debian 13 root (scripts/trixie-root.sh), installs what the tests
# need, builds the program and its tests once, and runs the real-window tests that only a build
# tree runs (the test preset debian13): the layout tests under other desktops' settings and the
# in-process Wayland test. The scenarios that the package's autopkgtests run against the
# installed program on Debian 13 (scripts/deb.sh trixie), and the sanitizer build and the
# fuzzers, which test the same sources, are not run again here. Arguments go to ctest, for
# example -R Layout to run some tests only.
set -euo pipefail
cd "$(dirname "$0")/.."
exec scripts/trixie-root.sh sh -ec '
    scripts/install-deps.sh --test
    scripts/build.sh
    ctest --preset debian13 "$@"
' sh "$@"
