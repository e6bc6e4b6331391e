# shellcheck shell=bash
# A private X server, for the real-window tests, the benchmarks and the Windows pass. Sourced:
#
#   xvfb_start FOLDER [SCREEN]  starts Xvfb with one screen (1024x768x24 when not given), waits
#                               up to 20 s until it takes clients, exports DISPLAY and sets
#                               XVFB_PID; the server's log is FOLDER/xvfb.log
#   xvfb_stop                   ends it
#
# Key repeat is off (-r): on a busy machine xdotool may be held up between pressing and
# releasing a key for longer than the repeat delay, and the server would type the key again.

xvfb_start() {
    local folder=$1 screen=${2:-1024x768x24}
    local deadline=$((SECONDS + 20)) state
    : >"$folder/display"
    Xvfb -displayfd 3 -screen 0 "$screen" -r -nolisten tcp -noreset \
        3>"$folder/display" >"$folder/xvfb.log" 2>&1 &
    XVFB_PID=$!
    # Ready once it has written its display number and answers a client.
    until [[ -s $folder/display && $(tail -c1 "$folder/display") == '' ]] &&
        DISPLAY=":$(head -n1 "$folder/display")" xdotool getdisplaygeometry >/dev/null 2>&1; do
        state=$(awk '{print $3}' "/proc/$XVFB_PID/stat" 2>/dev/null) || state=X
        if [[ $state == [ZX] ]] || ((SECONDS >= deadline)); then
            echo "Xvfb did not start (log: $folder/xvfb.log)" >&2
            return 1
        fi
        sleep 0.1
    done
    DISPLAY=":$(head -n1 "$folder/display")"
    export DISPLAY
}

xvfb_stop() {
    [ -n "${XVFB_PID:-}" ] || return 0
    kill "$XVFB_PID" 2>/dev/null && wait "$XVFB_PID" 2>/dev/null
    XVFB_PID=''
    return 0
}
