#!/usr/bin/env bash
# On Wayland, curl not on the search path (and no credentials file either): the program shows
# the "cURL not installed" box alone, as a window of its own app id; once it is answered, the
# program ends without showing its main window.
if [[ -z ${TW_IN_PRIVATE_BUS:-} ]]; then
    export TW_IN_PRIVATE_BUS=1
    exec timeout -k 10 240 dbus-run-session -- bash "$0" "$@"
fi
# shellcheck source=weston.sh
source "$(dirname "$0")/weston.sh"
tw_wayland_init "$@"
tw_start_accessibility

# A search path without curl; the program needs nothing else from it.
mkdir "$TW_DIR/no-curl"
tw_start_program "$TW_DIR/no-curl"
tw_operate answer 'cURL not installed' \
    $'cURL is not installed properly.\nReinstall this application and try it again.' OK ||
    tw_fail "the box is not shown or cannot be answered"
tw_wait_exit

[[ $(tw_toplevel_titles) == 'cURL not installed' ]] ||
    tw_fail "the program showed the windows: $(tw_toplevel_titles)"
requests=$(tw_toplevel_requests 'cURL not installed')
grep -qxF "set_app_id(\"$TW_APP_ID_WAYLAND\")" <<<"$requests" ||
    tw_fail "the box does not carry the app id $TW_APP_ID_WAYLAND"
