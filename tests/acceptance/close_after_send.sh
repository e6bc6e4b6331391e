#!/usr/bin/env bash
# Closing the window right after pressing Send: the program ends, and the request it handed to
# curl still arrives.
source "$(dirname "$0")/lib.sh"
tw_init "$@"
tw_start_capture
tw_open_main_window

tw_type 'Last words'
tw_click BtnSendPush
# With no window manager there is no close button: send the window the message a window
# manager sends for it. It comes after the click, so the program handles the click first.
tw_close_window "$TW_WINDOW"
tw_wait_exit

tw_expect_request 1 '{"platform":1, "msg":"Last words", "payload":{"largeIcon":"", "customNotificationTitle":"", "BigPictureStyle":"true", "imgUrl":"", "BigTextStyle":"true", "bigText":"", "openURL":""}}'
