#!/usr/bin/env bash
# The message takes at most 107 characters: of 120 typed, only the first 107 are sent.
source "$(dirname "$0")/lib.sh"
tw_init "$@"
tw_start_capture
tw_open_main_window

typed=''
for ((i = 0; i < 12; i++)); do
    typed+='0123456789'
done
tw_type "$typed"
tw_click BtnSendPush

tw_expect_request 1 '{"platform":1, "msg":"01234567890123456789012345678901234567890123456789012345678901234567890123456789012345678901234567890123456", "payload":{"largeIcon":"", "customNotificationTitle":"", "BigPictureStyle":"true", "imgUrl":"", "BigTextStyle":"true", "bigText":"", "openURL":""}}'
