#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: a short run of each fuzzer, the unit,
# window and end-to-end tests under AddressSanitizer and UndefinedBehaviorSanitizer, then every
# test (real-window ones included) on the normal build, whose summary closes the output.
# Arguments go to that last ctest: CI gives -LE autopkgtest, since it runs those scenarios
# against the installed package instead (scripts/deb.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --test
scripts/build.sh

# A short bounded run of each fuzzer
scripts/fuzz.sh 30

cmake --preset sanitize
cmake --build build-sanitize -j"$(nproc)"
ctest --test-dir build-sanitize --output-on-failure -j2 -LE acceptance

ctest --test-dir build --output-on-failure -j2 "$@"
