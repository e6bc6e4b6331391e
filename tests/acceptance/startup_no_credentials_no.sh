#!/usr/bin/env bash
# No credentials file: the only thing shown is the "Values not set" question; answering No ends
# the program without showing its window, without starting the text editor and without making
# a credentials file.
source "$(dirname "$0")/lib.sh"
tw_init "$@"

# curl and a stand-in for the text editor on the search path.
tw_make_editor_path
tw_start_program "$TW_DIR/bin"
box=$(tw_wait_window 'Values not set')
! tw_window_shown "$TW_MAIN_TITLE" || tw_fail "the main window shows behind the box"

# Yes has the focus and is the default; Tab moves the focus to No, and Return presses it.
tw_focus "$box"
tw_key Tab Return
tw_wait_exit_without "$TW_MAIN_TITLE"

# The editor would have been started before the program ended; give it time to show up.
if tw_poll 2 tw_editor_started; then
    tw_fail "the text editor was started: $(cat "$TW_EDITOR_ARGUMENTS")"
fi
[[ ! -e $TW_DIR/home/.config/tellwisp-sender ]] ||
    tw_fail "No made the user's credentials folder: $(ls -lR "$TW_DIR/home/.config")"
