#!/usr/bin/env bash
# A message typed with quotation marks, a backslash, an accented letter, an emoji and a line
# break reaches the service escaped, byte for byte, with the push-to-all request line and the
# credentials' header lines.
source "$(dirname "$0")/lib.sh"
tw_init "$@"
tw_start_capture
tw_open_main_window

# The message field has the focus from the start.
tw_type 'Say "hi" \ to café 😀'
tw_key Return
tw_type 'Bye'
tw_click BtnSendPush

tw_expect_request 1 '{"platform":1, "msg":"Say \"hi\" \\ to caf\u00E9 \uD83D\uDE00\u000D\u000ABye", "payload":{"largeIcon":"", "customNotificationTitle":"", "BigPictureStyle":"true", "imgUrl":"", "BigTextStyle":"true", "bigText":"", "openURL":""}}'
