#!/usr/bin/env bash
# Configures and builds the program and its tests in build/ (also where scripts/run.sh built the
# program alone).
set -euo pipefail
cd "$(dirname "$0")/.."
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
cmake --preset test
cmake --build --preset test
