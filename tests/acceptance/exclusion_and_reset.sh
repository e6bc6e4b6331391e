#!/usr/bin/env bash
# "Long Text" and "Picture In Notification" exclude each other: while one is checked the other
# is greyed and a click on it changes nothing. "Reset Fields" brings back the starting state:
# Send is disabled, and a new message goes out with every option empty.
source "$(dirname "$0")/lib.sh"
tw_init "$@"
tw_start_capture
tw_open_main_window

tw_type 'Hello'
tw_click CBLongText
tw_expect_look '"Picture In Notification" greyed' tw_caption_disabled CBPictureInNotification
tw_type 'Long story «ok»'
# A click on the greyed box neither checks it nor takes the focus from the long text.
tw_click CBPictureInNotification
tw_type ' more'
tw_click BtnSendPush
tw_expect_request 1 '{"platform":1, "msg":"Hello", "payload":{"largeIcon":"", "customNotificationTitle":"", "BigPictureStyle":"true", "imgUrl":"", "BigTextStyle":"true", "bigText":"Long story \u00ABok\u00BB more", "openURL":""}}'

# Unchecking the long text empties it; the picture can then be checked, greying the long text.
tw_click CBLongText
tw_click CBPictureInNotification
tw_expect_look '"Long Text" greyed' tw_caption_disabled CBLongText
tw_type 'pics.example.com/a.png'
tw_click CBLongText
tw_type '?v=2'
tw_click BtnSendPush
tw_expect_request 2 '{"platform":1, "msg":"Hello", "payload":{"largeIcon":"", "customNotificationTitle":"", "BigPictureStyle":"true", "imgUrl":"http://pics.example.com/a.png?v=2", "BigTextStyle":"true", "bigText":"", "openURL":""}}'

# Back to the long text, then reset while it is checked.
tw_click CBPictureInNotification
tw_click CBLongText
tw_expect_look 'the long-text counter' tw_drawn LongTextCounter
tw_type 'left behind'
tw_click BtnResetFields
tw_expect_look 'no long-text counter' tw_blank LongTextCounter
tw_expect_look 'no long-text field' tw_blank EditLongText
tw_expect_look '"Long Text" enabled' tw_caption_enabled CBLongText
tw_expect_look '"Picture In Notification" enabled' tw_caption_enabled CBPictureInNotification

# Send is disabled now: a click on it sends nothing.
tw_click BtnSendPush
tw_expect_no_request 2
# The reset put the focus back into the message.
tw_type 'After reset'
tw_click BtnSendPush
tw_expect_request 3 '{"platform":1, "msg":"After reset", "payload":{"largeIcon":"", "customNotificationTitle":"", "BigPictureStyle":"true", "imgUrl":"", "BigTextStyle":"true", "bigText":"", "openURL":""}}'
(($(tw_request_count) == 3)) || tw_fail "$(tw_request_count) requests instead of 3"
