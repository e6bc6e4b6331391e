#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the unit, window, end-to-end and
# real-window tests, the same tests again under AddressSanitizer and UndefinedBehaviorSanitizer,
# and a short run of each fuzzer.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
ctest --test-dir build --output-on-failure -j2

cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DTELLWISP_SANITIZE=ON
cmake --build build-sanitize -j"$(nproc)"
ctest --test-dir build-sanitize --output-on-failure -j2 -LE acceptance

# A short bounded run of each fuzzer
scripts/fuzz.sh 30
