#!/usr/bin/env bash
# No credentials file: answering Yes to "Values not set" starts the text editor with the full
# path of TellwispSender.ini beside the executable as its one argument, and the program ends
# without showing its window.
source "$(dirname "$0")/lib.sh"
tw_init "$@"

# curl and a stand-in for the text editor on the search path.
tw_make_editor_path
tw_start_program "$TW_DIR/bin"
box=$(tw_wait_window 'Values not set')

# Return answers with the default button, Yes.
tw_focus "$box"
tw_key Return
tw_wait_exit_without "$TW_MAIN_TITLE"

tw_poll "$TW_TIMEOUT" tw_editor_started ||
    tw_fail "the text editor was not started"
expected=$(printf '%s\n' 1 "$TW_APP_DIR/TellwispSender.ini")
actual=$(cat "$TW_EDITOR_ARGUMENTS")
[[ $actual == "$expected" ]] ||
    tw_fail "the editor got (count, then arguments):"$'\n'"$actual"$'\n'"instead of"$'\n'"$expected"
