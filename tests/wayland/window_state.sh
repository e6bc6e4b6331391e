#!/usr/bin/env bash
# Runs WaylandWindowTest, which shows the window in process, on a Weston of its own.
#
#   window_state.sh TellwispSender tellwisp-capture-server artifacts-folder WaylandWindowTest
# shellcheck source=weston.sh
source "$(dirname "$0")/weston.sh"
tw_wayland_init "$@"
(($# == 4)) || tw_fail "usage: $0 TellwispSender tellwisp-capture-server artifacts test"
env -u DISPLAY -u WAYLAND_DISPLAY "${TW_DISPLAY_SETTINGS[@]}" XDG_RUNTIME_DIR="$TW_DIR/runtime" \
    HOME="$TW_DIR/home" "$4" || tw_fail "WaylandWindowTest failed"
