#!/usr/bin/env bash
# Reads and operates the real window as a screen reader does, through AT-SPI: a private D-Bus
# session with its own accessibility bus, the program with Qt's AT-SPI bridge switched on, and
# read_window.py on the other side of the bus. The web-site link opens through a stand-in
# xdg-open that writes down what it was given.
#
#   screen_reader.sh TellwispSender tellwisp-capture-server [artifacts-folder]
#
# Every wait is bounded; the whole run is ended after 240 s.
if [[ -z ${TW_IN_PRIVATE_BUS:-} ]]; then
    export TW_IN_PRIVATE_BUS=1
    exec timeout -k 10 240 dbus-run-session -- bash "$0" "$@"
fi
# shellcheck source=../acceptance/lib.sh
source "$(dirname "$0")/../acceptance/lib.sh"
tw_init "$@"

# The accessibility bus lives and dies with this session's bus; its registry is started on
# demand. Qt talks to it only while accessibility is on, which a desktop does for Orca.
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
export TW_OPENED_URLS=$TW_DIR/opened-urls
mkdir "$TW_DIR/bin"
ln -s "$(command -v curl)" "$TW_DIR/bin/curl"
printf '#!%s\nprintf "%%s\\n" "$*" >>"%s"\n' "$BASH" "$TW_OPENED_URLS" >"$TW_DIR/bin/xdg-open"
chmod +x "$TW_DIR/bin/xdg-open"

tw_write_credentials
tw_start_program "$TW_DIR/bin"
TW_WINDOW=$(tw_wait_window "$TW_MAIN_TITLE")
tw_focus "$TW_WINDOW"

timeout -k 5 180 /usr/bin/python3 "$TW_LIB_DIR/../accessibility/read_window.py" \
    --title "$TW_MAIN_TITLE" --app-id "$TW_APP_ID" --opened "$TW_OPENED_URLS" ||
    tw_fail "the window does not read or work as it should through AT-SPI"
