#!/usr/bin/env bash
# Every option that can go with the others switched on, some by keyboard and some by mouse, and
# filled in: the body carries each field, the URLs completed with "http://". Pressing Send again
# sends the same body: the completion is not applied twice.
source "$(dirname "$0")/lib.sh"
tw_init "$@"
tw_start_capture
tw_open_main_window

tw_type 'Big news: "50%" off \o/'
# By keyboard: from the message, Tab reaches "Long Text", then (its field being hidden)
# "Open URL"; Space checks it and puts the focus into its field.
tw_key Tab Tab space
tw_type 'shop.example.com/café?a=1&b="2"'
tw_key Tab space
tw_type 'cdn.example.com/icon.png'
# By mouse: a click checks the box and puts the focus into its field.
tw_click CBCustomNotificationTitle
tw_type 'Café "Deals" \ Today'
tw_click CBPictureInNotification
tw_type 'http://img.example.com/banner.png'
tw_click BtnSendPush

body='{"platform":1, "msg":"Big news: \"50%\" off \\o/", "payload":{"largeIcon":"http://cdn.example.com/icon.png", "customNotificationTitle":"Caf\u00E9 \"Deals\" \\ Today", "BigPictureStyle":"true", "imgUrl":"http://img.example.com/banner.png", "BigTextStyle":"true", "bigText":"", "openURL":"http://shop.example.com/café?a=1&b=\"2\""}}'
tw_expect_request 1 "$body"

tw_click BtnSendPush
tw_expect_request 2 "$body"
