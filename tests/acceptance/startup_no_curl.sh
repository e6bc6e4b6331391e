#!/usr/bin/env bash
# curl not on the search path (and no credentials file either): the only thing shown is the
# "cURL not installed" box, carrying the application's name; once it is answered, the program
# ends without showing its window.
source "$(dirname "$0")/lib.sh"
tw_init "$@"

# A search path without curl; the program needs nothing else from it.
mkdir "$TW_DIR/no-curl"
tw_start_program "$TW_DIR/no-curl"
box=$(tw_wait_window 'cURL not installed')
! tw_window_shown "$TW_MAIN_TITLE" || tw_fail "the main window shows behind the box"
! tw_window_shown 'Values not set' || tw_fail "the credentials question shows too"
[[ $(tw_program_windows) == "$box" ]] || tw_fail "the box is not the program's only window"
class=$(tw_window_class "$box")
[[ $class == '"TellwispSender", "Tellwisp Sender 1.2"' ]] ||
    tw_fail "the box's class hint is $class, not the program's name and title"

tw_focus "$box"
tw_key Return
tw_wait_exit_without "$TW_MAIN_TITLE" 'Values not set'
