#!/usr/bin/env bash
# On Wayland, no credentials file: the program's first and only window is the question "Values
# not set", carrying its app id. Answering Yes starts the text editor on the user's own
# credentials file; the program ends without showing its main window.
if [[ -z ${TW_IN_PRIVATE_BUS:-} ]]; then
    export TW_IN_PRIVATE_BUS=1
    exec timeout -k 10 240 dbus-run-session -- bash "$0" "$@"
fi
# shellcheck source=weston.sh
source "$(dirname "$0")/weston.sh"
tw_wayland_init "$@"
tw_start_accessibility

# curl and a stand-in for the text editor on the search path.
tw_make_editor_path
tw_start_program "$TW_DIR/bin"
question=$'AppID and Secret values has default values.\n'
question+='Do you want to edit INI file to enter correct values?'
tw_operate answer 'Values not set' "$question" Yes ||
    tw_fail "the question is not shown or cannot be answered"
tw_wait_exit

tw_poll "$TW_TIMEOUT" tw_editor_started || tw_fail "the text editor was not started"
expected=$(printf '%s\n' 1 "$TW_DIR/home/.config/tellwisp-sender/TellwispSender.ini")
actual=$(cat "$TW_EDITOR_ARGUMENTS")
[[ $actual == "$expected" ]] ||
    tw_fail "the editor got (count, then arguments):"$'\n'"$actual"$'\n'"instead of"$'\n'"$expected"

[[ $(tw_toplevel_titles) == 'Values not set' ]] ||
    tw_fail "the program showed the windows: $(tw_toplevel_titles)"
requests=$(tw_toplevel_requests 'Values not set')
grep -qxF "set_app_id(\"$TW_APP_ID_WAYLAND\")" <<<"$requests" ||
    tw_fail "the question does not carry the app id $TW_APP_ID_WAYLAND"
