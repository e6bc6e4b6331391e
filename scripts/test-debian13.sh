#!/usr/bin/env bash
# The Debian 13 pass: in a Debian 13 root (scripts/debian13-root.sh), installs what the tests
# need, builds the program and its tests once, and runs the whole ctest suite there: real
# windows, Wayland, accessibility with Orca, the package built, installed and purged. The
# sanitizer build, the fuzzers and the second build of the package that proves it reproducible
# run on the host only (scripts/test.sh): they test the project's sources, which are the same
# here (the test preset debian13 leaves the second build out). Arguments go to ctest, for
# example -R Accessibility to run some tests only.
set -euo pipefail
cd "$(dirname "$0")/.."
exec scripts/debian13-root.sh sh -ec '
    scripts/install-deps.sh --test
    scripts/build.sh
    ctest --preset debian13 "$@"
' sh "$@"
