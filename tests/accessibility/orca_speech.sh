#!/usr/bin/env bash
# What the Orca screen reader says of the real window: a private D-Bus session with its own
# accessibility bus, speech-dispatcher speaking into ALSA's null device, the program with Qt's
# AT-SPI bridge switched on, and hear_window.py, which starts Orca, types as a person would and
# reads what Orca speaks from Orca's debug log. Orca's settings, and everything else it and
# speech-dispatcher keep, live in the test's own folder; GSettings keeps nothing.
#
#   orca_speech.sh TellwispSender tellwisp-capture-server [artifacts-folder]
#
# Orca's log goes to the artifacts folder as orca_speech.orca.log, so that what Orca said can be
# read after a pass too. Every wait is bounded; the whole run is ended after 540 s.
if [[ -z ${TW_IN_PRIVATE_BUS:-} ]]; then
    export TW_IN_PRIVATE_BUS=1
    exec timeout -k 10 540 dbus-run-session -- bash "$0" "$@"
fi
# shellcheck source=../acceptance/lib.sh
source "$(dirname "$0")/../acceptance/lib.sh"
tw_init "$@"

for tool in orca:orca speech-dispatcher:speech-dispatcher; do
    command -v "${tool%%:*}" >/dev/null || tw_fail "${tool%%:*} is missing (Debian package ${tool#*:})"
done
bus_launcher=$(command -v at-spi-bus-launcher || echo /usr/libexec/at-spi-bus-launcher)
[[ -x $bus_launcher ]] || tw_fail "at-spi-bus-launcher is missing (Debian package at-spi2-core)"

export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 GSETTINGS_BACKEND=memory
export HOME=$TW_DIR/home XDG_RUNTIME_DIR=$TW_DIR/runtime XDG_CONFIG_HOME=$TW_DIR/config \
    XDG_DATA_HOME=$TW_DIR/data XDG_CACHE_HOME=$TW_DIR/cache
mkdir -p "$XDG_CONFIG_HOME/speech-dispatcher" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$TW_DIR/orca"
# Without a sound card speech-dispatcher would wait for one at Orca's first word and hold Orca
# up; ALSA's null device takes the sound at once. The dummy voice needs no speech synthesizer.
cat >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf" <<CONF
AudioOutputMethod "alsa"
AudioALSADevice "null"
AddModule "dummy" "sd_dummy" ""
DefaultModule dummy
LogDir "$TW_DIR"
CONF

TW_SCREEN_READER_PIDS=()
tw_stop_screen_reader() {
    local status=$? pid
    set +e # the failure's own status is passed on below; nothing here may end the clean-up
    if [[ -s $TW_DIR/orca.log ]]; then
        cp "$TW_DIR/orca.log" "$TW_ARTIFACTS/$TW_SCENARIO.orca.log"
        ((status == 0)) || echo "Orca's log: $TW_ARTIFACTS/$TW_SCENARIO.orca.log" >&2
    fi
    for pid in "${TW_SCREEN_READER_PIDS[@]}"; do
        tw_stop "$pid"
    done
    (exit "$status")
    tw_cleanup
}
trap tw_stop_screen_reader EXIT

"$bus_launcher" --launch-immediately >"$TW_DIR/bus-launcher.log" 2>&1 &
TW_SCREEN_READER_PIDS+=($!)
speech-dispatcher --run-single --timeout 0 >"$TW_DIR/speech-dispatcher.log" 2>&1 &
TW_SCREEN_READER_PIDS+=($!)

tw_write_credentials
# shellcheck disable=SC2119 # the usual search path
tw_start_program
TW_WINDOW=$(tw_wait_window "$TW_MAIN_TITLE")
tw_focus "$TW_WINDOW"

timeout -k 5 480 /usr/bin/python3 "$TW_LIB_DIR/../accessibility/hear_window.py" \
    --prefs "$TW_DIR/orca" --log "$TW_DIR/orca.log" --app-id "$TW_APP_ID" --secret "$TW_SECRET" ||
    tw_fail "Orca does not say what it should of the window"
