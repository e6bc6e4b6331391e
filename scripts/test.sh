#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: each fuzzer for a bounded time, the
# unit, window and end-to-end tests under AddressSanitizer and UndefinedBehaviorSanitizer, then
# every test (real-window ones included) on the normal build, whose summary closes the output.
# What each builds and runs is in CMakePresets.json.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --test
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
cmake --workflow --preset fuzz
cmake --workflow --preset sanitize
cmake --workflow --preset test
