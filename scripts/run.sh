#!/usr/bin/env bash
# Installs what is missing, builds, and starts Tellwisp Sender. The program reads
# build/TellwispSender.ini, beside the executable, when there is one, and otherwise
# ~/.config/tellwisp-sender/TellwispSender.ini (see README.md).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
exec build/TellwispSender
