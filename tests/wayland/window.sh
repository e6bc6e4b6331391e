#!/usr/bin/env bash
# On Wayland: the main window reaches the compositor with the program's app id, which names its
# desktop entry and so its icon, and asks for a size that cannot change (its smallest size is
# its largest) and never to be maximized; Qt's own title bar shows the program's icon. A message
# written and sent through the window (over AT-SPI) reaches the service byte for byte, escaped.
# A screenshot is kept as wayland-window.png in the artifacts folder.
if [[ -z ${TW_IN_PRIVATE_BUS:-} ]]; then
    export TW_IN_PRIVATE_BUS=1
    exec timeout -k 10 240 dbus-run-session -- bash "$0" "$@"
fi
# shellcheck source=weston.sh
source "$(dirname "$0")/weston.sh"
tw_wayland_init "$@"
tw_start_accessibility

# The compositor's own account of what it shows names the window by its title and app id.
tw_main_window_shown() {
    tw_running "$TW_PROGRAM_PID" || tw_fail "the program ended"
    grep -qF "top-level window '$TW_MAIN_TITLE' of $TW_APP_ID_WAYLAND" <<<"$(tw_compositor_windows)"
}

tw_start_capture
tw_write_credentials
# shellcheck disable=SC2119 # the usual search path
tw_start_program
tw_poll "$TW_TIMEOUT" tw_main_window_shown ||
    tw_fail "the compositor shows no window '$TW_MAIN_TITLE' of $TW_APP_ID_WAYLAND:"$'\n'"$(
        tw_compositor_windows)"

tw_operate send $'Say "hi" \\ to café 😀\nBye' || tw_fail "the message could not be sent"
tw_expect_request 1 '{"platform":1, "msg":"Say \"hi\" \\ to caf\u00E9 \uD83D\uDE00\u000D\u000ABye", "payload":{"largeIcon":"", "customNotificationTitle":"", "BigPictureStyle":"true", "imgUrl":"", "BigTextStyle":"true", "bigText":"", "openURL":""}}'

requests=$(tw_toplevel_requests "$TW_MAIN_TITLE")
grep -qxF "set_app_id(\"$TW_APP_ID_WAYLAND\")" <<<"$requests" ||
    tw_fail "the window does not carry the app id $TW_APP_ID_WAYLAND:"$'\n'"$requests"
smallest=$(sed -n 's/^set_min_size(\(.*\))$/\1/p' <<<"$requests" | tail -n1)
largest=$(sed -n 's/^set_max_size(\(.*\))$/\1/p' <<<"$requests" | tail -n1)
[[ -n $smallest && $smallest != '0, 0' && $smallest == "$largest" ]] ||
    tw_fail "the window may be resized: smallest size ($smallest), largest ($largest)"
! grep -qE '^set_(maximized|fullscreen)\(' <<<"$requests" ||
    tw_fail "the window asked to be maximized:"$'\n'"$requests"

screenshot=$TW_ARTIFACTS/wayland-window.png
tw_screenshot "$screenshot" || tw_fail "no screenshot: $(cat "$TW_DIR/screenshooter.log")"
tw_log "screenshot: $screenshot"
tw_expect_title_bar_icon "$screenshot"
