#!/usr/bin/env bash
# Configures and builds the program and its tests in build/ (also where scripts/run.sh built the
# program alone).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset test
cmake --build build -j"$(nproc)"
