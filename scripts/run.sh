#!/usr/bin/env bash
# Installs what building and running needs, builds the program alone, and starts Tellwisp
# Sender. The program reads build/TellwispSender.ini, beside the executable, when there is one,
# and otherwise ~/.config/tellwisp-sender/TellwispSender.ini (see README.md).
#
# A new build folder is configured without the tests, so that nothing of them is installed or
# built; scripts/test.sh turns them on in the same folder, and a folder that has them keeps
# them.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
options=()
[ -f build/CMakeCache.txt ] || options+=(-DBUILD_TESTING=OFF)
cmake --preset run "${options[@]}"
cmake --build build -j"$(nproc)" --target TellwispSender
exec build/TellwispSender
