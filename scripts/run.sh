#!/usr/bin/env bash
# Installs what building and running needs, builds the program alone, and starts Tellwisp
# Sender. The program reads build/TellwispSender.ini, beside the executable, when there is one,
# and otherwise ~/.config/tellwisp-sender/TellwispSender.ini (see README.md).
#
# The run preset leaves the tests out of a new build folder, so that nothing of them is
# installed or built; scripts/test.sh turns them on in the same folder, and a folder that has
# them keeps them.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
cmake --workflow --preset run
exec build/TellwispSender
