#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: each fuzzer for a bounded time, the
# unit, window and end-to-end tests under AddressSanitizer and UndefinedBehaviorSanitizer, then
# every test (real-window ones included) on the normal build, whose summary closes the output.
# What each builds and runs is in CMakePresets.json. CI names the workflow ci for the last
# step, which leaves out the scenarios that it runs against the installed package instead
# (scripts/deb.sh).
#
#   scripts/test.sh [test|ci]
set -euo pipefail
cd "$(dirname "$0")/.."
workflow=${1:-test}
case $workflow in
test | ci) ;;
*)
    echo "usage: scripts/test.sh [test|ci]" >&2
    exit 2
    ;;
esac
scripts/install-deps.sh --test
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
cmake --workflow --preset fuzz
cmake --workflow --preset sanitize
cmake --workflow --preset "$workflow"
