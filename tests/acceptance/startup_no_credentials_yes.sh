#!/usr/bin/env bash
# No credentials file: the program's first and only window is the question "Values not set",
# carrying the application's name. Answering Yes creates the user's own
# ~/.config/tellwisp-sender/TellwispSender.ini (nothing beside the executable), holding the
# section and both keys unset and readable by the user alone in a folder only the user can
# enter, and starts the text editor with the file's full path as its one argument; the program
# ends without showing its window. Qt's own command-line options change nothing: the program
# reads no arguments.
source "$(dirname "$0")/lib.sh"
tw_init "$@"

credentials=$TW_DIR/home/.config/tellwisp-sender/TellwispSender.ini

# curl and a stand-in for the text editor on the search path.
tw_make_editor_path
# Options Qt would act on if they reached it: another instance name, another title for the
# first window, a mirrored layout and another style.
TW_PROGRAM_ARGUMENTS=(-name other-name -qwindowtitle 'Other title' -reverse -style windows)
tw_start_program "$TW_DIR/bin"
box=$(tw_wait_window 'Values not set')

windows=$(tw_program_windows)
[[ $windows == "$box" ]] ||
    tw_fail "the question is not the program's only window; shown:"$'\n'"$(for id in $windows; do
        xdotool getwindowname "$id"; done)"
class=$(tw_window_class "$box")
[[ $class == '"TellwispSender", "Tellwisp Sender 1.2"' ]] ||
    tw_fail "the question's class hint is $class, not the program's name and title"
[[ ! -e $credentials ]] || tw_fail "the credentials file exists before the answer"

# Return answers with the default button, Yes.
tw_focus "$box"
tw_key Return
tw_wait_exit_without "$TW_MAIN_TITLE"

tw_poll "$TW_TIMEOUT" tw_editor_started ||
    tw_fail "the text editor was not started"
expected=$(printf '%s\n' 1 "$credentials")
actual=$(cat "$TW_EDITOR_ARGUMENTS")
[[ $actual == "$expected" ]] ||
    tw_fail "the editor got (count, then arguments):"$'\n'"$actual"$'\n'"instead of"$'\n'"$expected"

cmp -s <(printf '[Tellwisp Keys]\r\nAppID=0\r\nSecret=0\r\n') "$credentials" ||
    tw_fail "the created credentials file holds:"$'\n'"$(cat -A "$credentials")"
mode=$(stat -c %a "$credentials")
[[ $mode == 600 ]] || tw_fail "the created credentials file has mode $mode, not 600"
mode=$(stat -c %a "$(dirname "$credentials")")
[[ $mode == 700 ]] || tw_fail "the credentials file's folder has mode $mode, not 700"
[[ ! -e $TW_APP_DIR/TellwispSender.ini ]] || tw_fail "a file was put beside the executable"
