#!/usr/bin/env bash
# The installed program as an ordinary user meets it: started as the user nobody from a fresh
# home folder, with XDG_CONFIG_HOME unset and curl and a stand-in editor on the search path.
# The first start asks "Values not set"; Yes gives the user a private template to edit, in a
# folder only the user can enter, and opens it. Once the user has filled in the keys, the next
# start opens the window, which docks tie to the desktop entry, and sends with those keys.
#
#   as_user.sh TellwispSender tellwisp-capture-server [ARTIFACTS_DIR]
#
# Needs root, to start the program as another user: it runs as nobody through setpriv. That
# user exists on every Debian system, and setpriv only changes the identity of the one process
# it starts, so nothing is added to the user database and nothing is left behind if the test is
# killed.
# shellcheck source=../acceptance/lib.sh
source "$(dirname "$0")/../acceptance/lib.sh"

readonly DESKTOP_ENTRY=/usr/share/applications/com.tellwisp.Sender.desktop
readonly TEST_USER=nobody
# What the program writes for the user to fill in.
readonly TEMPLATE=$'[Tellwisp Keys]\r\nAppID=0\r\nSecret=0\r\n'

# The folders above the scenario's own must let the user through.
export TMPDIR=/tmp
tw_init "$@"
[[ -n $TW_INSTALLED ]] ||
    tw_fail "this scenario checks the installed program: name it TellwispSender"
(($(id -u) == 0)) || tw_fail "starting the program as $TEST_USER needs root"
tw_require xprop:x11-utils setpriv:util-linux

# The user's side: a fresh home folder, XDG_CONFIG_HOME unset, curl and a stand-in editor on
# the search path, curl pointed at the capture server. Everything of the test belongs to the
# user, who could not even enter it otherwise.
tw_start_capture
tw_make_editor_path
user_home=$TW_DIR/user-home
mkdir "$user_home"
chown -R "$TEST_USER:$(id -gn "$TEST_USER")" "$TW_DIR"
credentials=$user_home/.config/tellwisp-sender/TellwispSender.ini

start_installed_program() {
    (
        cd "$user_home" || exit
        exec setpriv --reuid="$TEST_USER" --regid="$(id -g "$TEST_USER")" --clear-groups \
            --no-new-privs env -i DISPLAY="$DISPLAY" HOME="$user_home" \
            XDG_RUNTIME_DIR="$TW_DIR/runtime" CURL_HOME="$TW_DIR/curlhome" QT_QPA_PLATFORM=xcb \
            LANG=C.UTF-8 PATH="$TW_DIR/bin" "$TW_PROGRAM"
    ) >"$TW_DIR/program.log" 2>&1 &
    # shellcheck disable=SC2034 # lib.sh waits for it and stops it
    TW_PROGRAM_PID=$!
}

# mode owner of a file or folder
mode_and_owner() {
    stat -c '%a %U' "$1"
}

# First start: no file, so the question; Yes gives the user a private template to edit.
start_installed_program
box=$(tw_wait_window 'Values not set')
tw_focus "$box"
tw_key Return
tw_wait_exit_without "$TW_MAIN_TITLE"
tw_poll "$TW_TIMEOUT" tw_editor_started || tw_fail "the text editor was not started"
expected=$(printf '%s\n' 1 "$credentials")
actual=$(cat "$TW_EDITOR_ARGUMENTS")
[[ $actual == "$expected" ]] ||
    tw_fail "the editor got (count, then arguments):"$'\n'"$actual"$'\n'"instead of"$'\n'"$expected"
[[ -f $credentials ]] || tw_fail "no file at $credentials"
cmp -s <(printf '%s' "$TEMPLATE") "$credentials" ||
    tw_fail "the new file holds '$(cat -v "$credentials")' instead of the template"
[[ $(mode_and_owner "$credentials") == "600 $TEST_USER" ]] ||
    tw_fail "the file is $(mode_and_owner "$credentials"), not 600 $TEST_USER"
for folder in "$(dirname "$credentials")" "$user_home/.config"; do
    [[ $(mode_and_owner "$folder") == "700 $TEST_USER" ]] ||
        tw_fail "$folder is $(mode_and_owner "$folder"), not 700 $TEST_USER"
done
tw_log "Yes made $credentials (600) in a 700 folder and opened it"

# The user fills it in; the next start opens the window, which sends with those keys.
printf '[Tellwisp Keys]\r\nAppID=%s\r\nSecret=%s\r\n' "$TW_APP_ID" "$TW_SECRET" >"$credentials"
start_installed_program
TW_WINDOW=$(tw_wait_window "$TW_MAIN_TITLE")
tw_focus "$TW_WINDOW"
tw_expect_look "the App ID" tw_drawn Label9

# Docks and task bars tie the window to the desktop entry by the class part of WM_CLASS.
window_class=$(tw_window_class "$TW_WINDOW" | sed -n 's/^"[^"]*", "\(.*\)"$/\1/p')
entry_class=$(sed -n 's/^StartupWMClass=//p' "$DESKTOP_ENTRY")
[[ -n $window_class && $window_class == "$entry_class" ]] ||
    tw_fail "the window's class is '$window_class', the desktop entry's StartupWMClass '$entry_class'"

tw_type 'Installed and sent'
tw_click BtnSendPush
tw_expect_request 1 '{"platform":1, "msg":"Installed and sent", "payload":{"largeIcon":"", "customNotificationTitle":"", "BigPictureStyle":"true", "imgUrl":"", "BigTextStyle":"true", "bigText":"", "openURL":""}}'
tw_close_window "$TW_WINDOW"
tw_wait_exit
tw_log "the installed program sent the push as $TEST_USER"
