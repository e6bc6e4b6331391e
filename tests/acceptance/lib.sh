# Shared by the acceptance scenarios: the real program in a real X window, driven with the
# mouse and the keyboard as a person would, sending to a local HTTPS server that keeps every
# request it receives.
#
# A scenario sources this file and calls `tw_init "$@"` with the program, the capture server
# and the artifacts folder. It gets a private X server without a window manager (so a window has
# no decorations and its origin is the origin of its client area; the Wayland scenarios call
# `tw_prepare` instead and start a compositor of their own), a temporary folder with a
# copy of the program (which reads TellwispSender.ini beside its executable) and a CURL_HOME
# whose .curlrc sends api.tellwisp.com to the capture server and trusts its certificate.
# A program named without a folder (TellwispSender) is the installed one: it runs where the
# search path finds it, as a desktop starts it, and reads the credentials of the scenario's
# home folder (~/.config/tellwisp-sender/TellwispSender.ini) instead.
# Everything started here is stopped on exit; on failure a screenshot of the screen and the
# logs go to the artifacts folder as <scenario>.png and <scenario>.log.
#
# Synchronisation is by polling with bounded waits; the only fixed pauses are short settle
# delays after a window has been mapped.

set -euo pipefail

readonly TW_MAIN_TITLE='Tellwisp Sender 1.2'
readonly TW_APP_ID='tw-app-4711'
readonly TW_SECRET='s3cr3t-K3y'
# Seconds to wait for a window, a request or the program's end before failing.
readonly TW_TIMEOUT=30
# Pause after a window has been mapped, before the first input reaches it.
readonly TW_SETTLE=0.3
# The characters beyond ASCII that the scenarios type. xdotool types a character missing from
# the keyboard map by mapping a spare key for a moment and putting the map back right after
# the key press; a program busy for that moment reads the map when it is back and loses the
# character. So the X server gets a keyboard with these on keys of their own, as a person's
# layout would have them, before the program starts.
readonly TW_KEYBOARD_EXTRAS='é«»😀'
TW_LIB_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
readonly TW_LIB_DIR
# shellcheck source=scripts/lib/xvfb.sh
. "$TW_LIB_DIR/../../scripts/lib/xvfb.sh"

# The main window's rectangles at its design size, "left top width height" by object name, as the
# program has them in composer/DesignRectangles.h (read by ../support/design_table.py, which
# fails on a line it cannot read, rather than a click landing in the wrong place later).
declare -A TW_RECT=()
tw_read_design() {
    local table name rect
    table=$(python3 "$TW_LIB_DIR/../support/design_table.py") || exit 1
    while read -r name rect; do
        TW_RECT[$name]=$rect
    done <<<"$table"
}
tw_read_design
# The window's design size. The window scales it by its font's pixel size over 11, so the
# control rectangles are scaled by the window's height over the design's (see tw_rect).
read -r _ _ TW_DESIGN_WIDTH TW_DESIGN_HEIGHT <<<"${TW_RECT[FormMain]}"
readonly TW_DESIGN_WIDTH TW_DESIGN_HEIGHT

TW_DIR=''
TW_XVFB_PID=''
# Other servers a scenario starts for its display, stopped after the program.
TW_SERVER_PIDS=()
# What the program is told of the display: set when the display server starts.
TW_DISPLAY_SETTINGS=()
# Files of the scenario's folder kept in the artifacts folder on failure, as <scenario>.<name>.
TW_KEEP_ON_FAILURE=()
TW_CAPTURE_PID=''
TW_PROGRAM_PID=''
TW_WINDOW=''
# The main window's scale over the design; measured from TW_WINDOW when empty.
TW_SCALE=''

tw_fail() {
    echo "FAIL: $*" >&2
    exit 1
}

tw_log() {
    echo "[$(date +%T.%N | cut -c1-12)] $*" >&2
}

# tw_init PROGRAM CAPTURE_SERVER [ARTIFACTS_DIR]: the scenario's folder and a private X server.
tw_init() {
    tw_prepare "$@"
    tw_start_x
}

# tw_prepare PROGRAM CAPTURE_SERVER [ARTIFACTS_DIR]: the scenario's folder alone.
tw_prepare() {
    if (($# < 2)); then
        echo "usage: $0 TellwispSender tellwisp-capture-server [artifacts-folder]" >&2
        exit 2
    fi
    if [[ $1 == */* ]]; then
        TW_PROGRAM_SOURCE=$(realpath "$1")
        TW_INSTALLED=''
    else
        TW_PROGRAM_SOURCE=$(command -v "$1") || tw_fail "no $1 on the search path"
        TW_INSTALLED=1
    fi
    TW_CAPTURE_SERVER=$(realpath "$2")
    TW_ARTIFACTS=${3:-$PWD/acceptance-artifacts}
    TW_SCENARIO=$(basename "$0" .sh)
    [[ -x $TW_PROGRAM_SOURCE ]] || tw_fail "no program at $1"
    [[ -x $TW_CAPTURE_SERVER ]] || tw_fail "no capture server at $2"
    tw_require curl:curl perl:perl-base

    mkdir -p "$TW_ARTIFACTS"
    TW_ARTIFACTS=$(realpath "$TW_ARTIFACTS")
    rm -f "$TW_ARTIFACTS/$TW_SCENARIO.png" "$TW_ARTIFACTS/$TW_SCENARIO.log"

    TW_DIR=$(mktemp -d "${TMPDIR:-/tmp}/tellwisp-acceptance.XXXXXX")
    # The program learns its folder from the kernel, with every link resolved.
    TW_DIR=$(cd "$TW_DIR" && pwd -P)
    trap tw_cleanup EXIT
    trap 'exit 130' INT
    trap 'exit 143' TERM

    mkdir -p "$TW_DIR/app" "$TW_DIR/home" "$TW_DIR/runtime" "$TW_DIR/curlhome" "$TW_DIR/requests"
    chmod 700 "$TW_DIR/runtime"
    if [[ -n $TW_INSTALLED ]]; then
        TW_PROGRAM=$TW_PROGRAM_SOURCE
        TW_CREDENTIALS=$TW_DIR/home/.config/tellwisp-sender/TellwispSender.ini
    else
        TW_PROGRAM=$TW_DIR/app/TellwispSender
        cp "$TW_PROGRAM_SOURCE" "$TW_PROGRAM"
        TW_CREDENTIALS=$TW_DIR/app/TellwispSender.ini
    fi
    TW_APP_DIR=$(dirname "$TW_PROGRAM")
    TW_REQUESTS=$TW_DIR/requests
}

# tw_require COMMAND:PACKAGE...: fails unless each command is there.
tw_require() {
    local tool
    for tool; do
        command -v "${tool%%:*}" >/dev/null ||
            tw_fail "${tool%%:*} is missing (Debian package ${tool#*:})"
    done
}

# tw_screenshot FILE: a picture of the whole screen.
tw_screenshot() {
    [[ -n ${DISPLAY:-} && -n $TW_XVFB_PID ]] && import -display "$DISPLAY" -window root "$1"
}

tw_cleanup() {
    local status=$?
    trap - EXIT INT TERM
    set +e
    if ((status != 0)); then
        tw_screenshot "$TW_ARTIFACTS/$TW_SCENARIO.png" 2>/dev/null &&
            echo "screenshot: $TW_ARTIFACTS/$TW_SCENARIO.png" >&2
        {
            for log in program capture xvfb; do
                [[ -s $TW_DIR/$log.log ]] || continue
                echo "== $log.log"
                cat "$TW_DIR/$log.log"
            done
            for request in "$TW_REQUESTS"/request-*.bin; do
                [[ -e $request ]] || continue
                echo "== $(basename "$request")"
                cat -v "$request"
                echo
            done
        } >"$TW_ARTIFACTS/$TW_SCENARIO.log" 2>&1
        cat "$TW_ARTIFACTS/$TW_SCENARIO.log" >&2
        local kept
        for kept in "${TW_KEEP_ON_FAILURE[@]}"; do
            [[ -e $TW_DIR/$kept ]] || continue
            cp "$TW_DIR/$kept" "$TW_ARTIFACTS/$TW_SCENARIO.$kept" &&
                echo "kept: $TW_ARTIFACTS/$TW_SCENARIO.$kept" >&2
        done
    fi
    local pid
    for pid in $TW_PROGRAM_PID $TW_CAPTURE_PID $TW_XVFB_PID "${TW_SERVER_PIDS[@]}"; do
        tw_stop "$pid"
    done
    [[ -n $TW_DIR ]] && rm -rf "$TW_DIR"
    exit "$status"
}

# Ends one process of ours: SIGTERM, then SIGKILL if it is still there after 5 s.
tw_stop() {
    local pid=$1 i
    kill -0 "$pid" 2>/dev/null || { wait "$pid" 2>/dev/null; return 0; }
    kill -TERM "$pid" 2>/dev/null
    for ((i = 0; i < 50; i++)); do
        tw_running "$pid" || break
        sleep 0.1
    done
    tw_running "$pid" && kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    return 0
}

# Whether a child of ours is still running (an ended child stays a zombie until waited for).
tw_running() {
    local state
    state=$(awk '{print $3}' "/proc/$1/stat" 2>/dev/null) || return 1
    [[ -n $state && $state != Z && $state != X ]]
}

# Polls `command...` every 0.1 s until it succeeds or `seconds` have passed.
tw_poll() {
    local seconds=$1
    shift
    local deadline=$((SECONDS + seconds))
    until "$@"; do
        ((SECONDS < deadline)) || return 1
        sleep 0.1
    done
}

# The screen is TW_SCREEN when set, else 1024x768x24.
tw_start_x() {
    tw_require Xvfb:xvfb xdotool:xdotool xwininfo:x11-utils import:imagemagick
    xvfb_start "$TW_DIR" "${TW_SCREEN:-1024x768x24}" || tw_fail "Xvfb did not start"
    TW_XVFB_PID=$XVFB_PID
    TW_DISPLAY_SETTINGS=(DISPLAY="$DISPLAY" QT_QPA_PLATFORM=xcb)
    tw_log "X server on $DISPLAY"
    local keysyms
    mapfile -t keysyms < <(tw_keysyms "$TW_KEYBOARD_EXTRAS")
    perl "$TW_LIB_DIR/x11.pl" "${DISPLAY#:}" keys "${keysyms[@]}" ||
        tw_fail "could not put $TW_KEYBOARD_EXTRAS on the keyboard"
}

# The keysyms of the characters of a text: Latin-1 characters are their own keysyms, the others
# are 0x01000000 plus their code point.
tw_keysyms() {
    local LC_ALL=C.UTF-8
    local text=$1 code i
    for ((i = 0; i < ${#text}; i++)); do
        printf -v code '%d' "'${text:i:1}"
        if ((code < 0x20 || (code > 0x7e && code < 0xa0) || code > 0xff)); then
            code=$((code + 0x01000000))
        fi
        echo "$code"
    done
}

# Writes the credentials file beside the program copy, or the user's for the installed program.
tw_write_credentials() {
    mkdir -p "$(dirname "$TW_CREDENTIALS")"
    printf '[Tellwisp Keys]\r\nAppID=%s\r\nSecret=%s\r\n' "$TW_APP_ID" "$TW_SECRET" \
        >"$TW_CREDENTIALS"
}

# Starts the capture server with the test certificate for the service's host
# (tests/support/README.md) and points curl there. curl reads a copy in the scenario's folder,
# which the user that runs the program can open wherever the sources are.
tw_start_capture() {
    local support=$TW_LIB_DIR/../support
    cp "$support/capture-server.crt" "$TW_DIR/cert.pem" ||
        tw_fail "could not copy the test certificate"
    "$TW_CAPTURE_SERVER" --cert "$TW_DIR/cert.pem" --key "$support/capture-server.key" \
        --out "$TW_REQUESTS" >"$TW_DIR/port" 2>"$TW_DIR/capture.log" &
    TW_CAPTURE_PID=$!
    tw_poll 20 tw_capture_ready || tw_fail "the capture server did not tell its port"
    local port
    port=$(head -n1 "$TW_DIR/port")
    [[ $port =~ ^[0-9]+$ ]] || tw_fail "the capture server printed '$port' instead of a port"
    printf 'connect-to = "api.tellwisp.com:443:127.0.0.1:%s"\ncacert = "%s"\n' \
        "$port" "$TW_DIR/cert.pem" >"$TW_DIR/curlhome/.curlrc"
    tw_log "capture server on port $port"
}

tw_capture_ready() {
    tw_running "$TW_CAPTURE_PID" || tw_fail "the capture server ended"
    [[ -s $TW_DIR/port && $(tail -c1 "$TW_DIR/port") == '' ]]
}

# Command-line arguments for the program; a scenario may set them before starting it.
TW_PROGRAM_ARGUMENTS=()

# tw_start_program [PATH_FOR_PROGRAM]: starts the copy of the program; with an argument, that
# is its whole executable search path.
# shellcheck disable=SC2120 # the start-up scenarios pass the search path
tw_start_program() {
    local -a settings=(
        "${TW_DISPLAY_SETTINGS[@]}" HOME="$TW_DIR/home" XDG_RUNTIME_DIR="$TW_DIR/runtime"
        CURL_HOME="$TW_DIR/curlhome"
    )
    (($# > 0)) && settings+=(PATH="$1")
    (
        cd "$TW_APP_DIR"
        exec env -u QT_SCALE_FACTOR -u QT_SCREEN_SCALE_FACTORS -u QT_AUTO_SCREEN_SCALE_FACTOR \
            -u QT_FONT_DPI -u QT_STYLE_OVERRIDE -u SESSION_MANAGER -u XDG_CONFIG_HOME \
            -u DISPLAY -u WAYLAND_DISPLAY "${settings[@]}" \
            "$TW_PROGRAM" "${TW_PROGRAM_ARGUMENTS[@]}"
    ) >"$TW_DIR/program.log" 2>&1 &
    TW_PROGRAM_PID=$!
}

# tw_wait_window TITLE: waits until a window with exactly this title is mapped and prints its id.
tw_wait_window() {
    local title=$1 deadline=$((SECONDS + TW_TIMEOUT)) ids
    while :; do
        if ids=$(xdotool search --onlyvisible --name "^$(tw_regex "$title")\$" 2>/dev/null); then
            sleep "$TW_SETTLE"
            head -n1 <<<"$ids"
            return 0
        fi
        tw_running "$TW_PROGRAM_PID" || tw_fail "the program ended before '$title' appeared"
        ((SECONDS < deadline)) || tw_fail "no window '$title' after $TW_TIMEOUT s"
        sleep 0.1
    done
}

# The windows of the program that are shown now, one id a line.
tw_program_windows() {
    xdotool search --onlyvisible --pid "$TW_PROGRAM_PID" 2>/dev/null || true
}

# A window's class hint: its instance and class names, as in '"name", "Class"'.
tw_window_class() {
    xprop -id "$1" WM_CLASS | sed -n 's/^WM_CLASS(STRING) = //p'
}

# Whether a window with exactly this title is shown now.
tw_window_shown() {
    xdotool search --onlyvisible --name "^$(tw_regex "$1")\$" >/dev/null 2>&1
}

tw_regex() {
    # shellcheck disable=SC2001 # one character class is clearer in sed
    sed 's/[][\.*^$+?(){}|]/\\&/g' <<<"$1"
}

# Gives a window the keyboard focus (there is no window manager to do it on a click).
tw_focus() {
    timeout 10 xdotool windowfocus --sync "$1" || tw_fail "window $1 did not get the focus"
}

# Starts the program with the credentials set up, waits for the main window and focuses it.
tw_open_main_window() {
    tw_write_credentials
    # shellcheck disable=SC2119 # the usual search path
    tw_start_program
    TW_WINDOW=$(tw_wait_window "$TW_MAIN_TITLE")
    local width height
    read -r width height < <(xwininfo -id "$TW_WINDOW" |
        awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w, h}')
    # The window keeps the design's proportions at its font's scale; a wider font may make it
    # wider still, never narrower.
    TW_SCALE=$(awk -v h="$height" -v d="$TW_DESIGN_HEIGHT" 'BEGIN { print h / d }')
    awk -v w="$width" -v s="$TW_SCALE" -v d="$TW_DESIGN_WIDTH" \
        'BEGIN { exit !(s >= 1 && w >= int(d * s)) }' ||
        tw_fail "the main window is ${width}x$height, not the design's" \
            "${TW_DESIGN_WIDTH}x$TW_DESIGN_HEIGHT scaled: control positions would be wrong"
    tw_log "main window ${width}x$height, scale $TW_SCALE"
    tw_focus "$TW_WINDOW"
}

# tw_rect CONTROL: the control's rectangle in the main window TW_WINDOW as it is shown (the
# design's, scaled).
tw_rect() {
    local rect=${TW_RECT[$1]:-} scale=$TW_SCALE
    [[ -n $rect ]] || tw_fail "unknown control $1"
    if [[ -z $scale ]]; then
        scale=$(xwininfo -id "$TW_WINDOW" |
            awk -v d="$TW_DESIGN_HEIGHT" '/Height:/ { print $2 / d }')
    fi
    awk -v s="$scale" '{ for (i = 1; i <= 4; i++) $i = int($i * s + 0.5); print }' <<<"$rect"
}

# tw_click CONTROL: a left click at the centre of the control's rectangle.
tw_click() {
    local left top width height
    read -r left top width height < <(tw_rect "$1")
    # No --sync: it waits for a pointer motion that never comes when the pointer is there
    # already. The motion and the click are handled in order anyway.
    xdotool mousemove --window "$TW_WINDOW" $((left + width / 2)) $((top + height / 2)) click 1
}

# tw_type TEXT: types into the focused control. Characters beyond ASCII must be among
# TW_KEYBOARD_EXTRAS, which the keyboard map has on keys of their own.
tw_type() {
    local LC_ALL=C.UTF-8
    local text=$1 char code i
    for ((i = 0; i < ${#text}; i++)); do
        char=${text:i:1}
        printf -v code '%d' "'$char"
        ((code < 128)) || [[ $TW_KEYBOARD_EXTRAS == *"$char"* ]] ||
            tw_fail "'$char' is not on the keyboard: add it to TW_KEYBOARD_EXTRAS"
    done
    LC_ALL=C.UTF-8 xdotool type --delay 25 -- "$text"
}

# tw_key KEY...: presses keys (xdotool key names: Return, Tab, space, BackSpace).
tw_key() {
    xdotool key --delay 50 "$@"
}

# What a region of the main window looks like: "COLOURS DARKEST", the number of distinct
# colours and the lowest intensity (0 black .. 1 white).
tw_look() {
    import -window "$TW_WINDOW" -crop "$3x$4+$1+$2" -format '%k %[fx:minima]' info:
}

# tw_blank CONTROL: the control's rectangle shows nothing but the window's background.
tw_blank() {
    local left top width height colours darkest
    read -r left top width height < <(tw_rect "$1")
    read -r colours darkest < <(tw_look "$left" "$top" "$width" "$height")
    [[ -n $colours ]] || tw_fail "no screenshot of the window"
    ((colours == 1))
}

tw_drawn() {
    ! tw_blank "$@"
}

# The caption of a check box: black while enabled, greyed while disabled. The indicator box
# is left out.
tw_caption_enabled() {
    tw_caption_darkest_below "$1" 0.3
}

tw_caption_disabled() {
    ! tw_caption_darkest_below "$1" 0.5
}

tw_caption_darkest_below() {
    local left top width height colours darkest
    read -r left top width height < <(tw_rect "$1")
    read -r colours darkest < <(tw_look $((left + 20)) "$top" $((width - 20)) "$height")
    [[ -n $darkest ]] || tw_fail "no screenshot of the window"
    awk -v d="$darkest" -v limit="$2" 'BEGIN { exit !(d < limit) }'
}

# tw_expect_look WHAT PREDICATE ARGS...: the window comes to look so within a few seconds (it
# repaints after handling the input).
tw_expect_look() {
    local what=$1
    shift
    tw_poll 10 "$@" || tw_fail "the window does not show: $what"
}

# Closes a window as a window manager does for its close button. Events reach the program in
# order, so everything typed or clicked before is handled before the close.
tw_close_window() {
    perl "$TW_LIB_DIR/x11.pl" "${DISPLAY#:}" close "$1"
}

# tw_wait_exit [seconds]: waits for the program to end and checks that it ended by itself with
# status 0.
tw_wait_exit() {
    local seconds=${1:-$TW_TIMEOUT} status=0
    tw_poll "$seconds" tw_program_ended || tw_fail "the program did not end within $seconds s"
    wait "$TW_PROGRAM_PID" || status=$?
    TW_PROGRAM_PID=''
    ((status == 0)) || tw_fail "the program ended with status $status"
}

# tw_wait_exit_without TITLE...: waits for the program to end as tw_wait_exit does, failing
# as soon as a window with one of these titles shows.
tw_wait_exit_without() {
    tw_poll "$TW_TIMEOUT" tw_ended_without "$@" ||
        tw_fail "the program did not end within $TW_TIMEOUT s"
    tw_wait_exit 0
}

tw_ended_without() {
    local title
    for title; do
        ! tw_window_shown "$title" || tw_fail "a window '$title' showed"
    done
    tw_program_ended
}

tw_program_ended() {
    ! tw_running "$TW_PROGRAM_PID"
}

# tw_wait_request N: waits until the N-th request has been saved.
tw_wait_request() {
    local file=$TW_REQUESTS/request-$1.bin
    tw_poll "$TW_TIMEOUT" test -e "$file" ||
        tw_fail "request $1 did not arrive within $TW_TIMEOUT s"
    tw_split_request "$file"
}

# tw_expect_no_request SECONDS: no further request arrives within that time.
tw_expect_no_request() {
    local seconds=$1 before
    before=$(tw_request_count)
    if tw_poll "$seconds" tw_more_requests_than "$before"; then
        tw_fail "an unexpected request arrived: $(ls "$TW_REQUESTS")"
    fi
}

tw_more_requests_than() {
    (($(tw_request_count) > $1))
}

tw_request_count() {
    local files=("$TW_REQUESTS"/request-*.bin)
    [[ -e ${files[0]} ]] || { echo 0; return; }
    echo "${#files[@]}"
}

# Splits a saved request into FILE.head (lines without their CR) and FILE.body (bytes as sent).
tw_split_request() {
    local file=$1 line offset=0
    local LC_ALL=C
    : >"$file.head"
    while IFS= read -r line; do
        offset=$((offset + ${#line} + 1))
        [[ $line == $'\r' ]] && break
        printf '%s\n' "${line%$'\r'}" >>"$file.head"
    done <"$file"
    tail -c +$((offset + 1)) "$file" >"$file.body"
}

# tw_expect_request N BODY: the N-th request is the push to all, with the credentials' header
# lines in order and exactly this body.
tw_expect_request() {
    local n=$1 body=$2
    local file=$TW_REQUESTS/request-$n.bin
    tw_wait_request "$n"

    local request_line
    request_line=$(head -n1 "$file.head")
    [[ $request_line == 'POST /push/all HTTP/1.1' ]] ||
        tw_fail "request $n: request line is '$request_line'"
    grep -qix 'Host: api.tellwisp.com' "$file.head" ||
        tw_fail "request $n: not sent to api.tellwisp.com"
    local headers expected_headers
    headers=$(grep -iE '^(x-tellwisp-[a-z]*|content-type):' "$file.head" || true)
    expected_headers=$(printf '%s\n' "x-tellwisp-appid:$TW_APP_ID" "x-tellwisp-secret:$TW_SECRET" \
        'Content-Type: application/json')
    [[ $headers == "$expected_headers" ]] ||
        tw_fail "request $n: header lines are"$'\n'"$headers"$'\n'"instead of"$'\n'"$expected_headers"

    if ! cmp -s <(printf '%s' "$body") "$file.body"; then
        {
            echo "request $n: body differs"
            echo "expected: $body"
            echo "actual:   $(cat "$file.body")"
            cmp <(printf '%s' "$body") "$file.body" || true
        } >&2
        tw_fail "request $n has the wrong body"
    fi
}

# Makes the folder TW_DIR/bin for the program's search path: curl, and a stand-in text editor
# that writes its argument count and its arguments, one a line, to TW_EDITOR_ARGUMENTS and then
# makes TW_EDITOR_ARGUMENTS.done. The stand-in uses only shell built-ins, since its search path
# is this folder.
tw_make_editor_path() {
    TW_EDITOR_ARGUMENTS=$TW_DIR/editor-arguments
    mkdir "$TW_DIR/bin"
    ln -s "$(command -v curl)" "$TW_DIR/bin/curl"
    printf '#!%s\nprintf "%%s\\n" "$#" "$@" >"%s"\n: >"%s.done"\n' \
        "$BASH" "$TW_EDITOR_ARGUMENTS" "$TW_EDITOR_ARGUMENTS" >"$TW_DIR/bin/gedit"
    chmod +x "$TW_DIR/bin/gedit"
}

tw_editor_started() {
    test -e "$TW_EDITOR_ARGUMENTS.done"
}
