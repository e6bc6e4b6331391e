#!/usr/bin/env bash
# Configures and builds the program and its tests in build/ (also where scripts/run.sh built the
# program alone).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON
cmake --build build -j"$(nproc)"
