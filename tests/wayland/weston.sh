# Shared by the Wayland scenarios: the real program on Weston, Debian's reference compositor,
# run headless with its software renderer, in the scenario's own runtime folder under a socket
# name of its own. Input cannot be sent into a Wayland session from outside, so the scenarios
# read and operate the program's windows through AT-SPI (operate_window.py) in a private D-Bus
# session, and read what the program asked of the compositor from the compositor's own
# protocol log.
#
# A scenario sources this file and calls `tw_wayland_init "$@"` with the program, the capture
# server and the artifacts folder; one that operates the program re-runs itself inside its own
# D-Bus session first and calls `tw_start_accessibility`.
# Everything else comes from ../acceptance/lib.sh.

# shellcheck source=../acceptance/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../acceptance/lib.sh"

TW_WAYLAND_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
readonly TW_WAYLAND_DIR
# shellcheck disable=SC2034 # the scenarios' expectation
readonly TW_APP_ID_WAYLAND='com.tellwisp.Sender'
TW_WESTON_PID=''
# The desktop's colour, which no window of the program has.
readonly TW_BACKGROUND='#204060'

# tw_wayland_init PROGRAM CAPTURE_SERVER [ARTIFACTS_DIR]: the scenario's folder and Weston.
tw_wayland_init() {
    tw_prepare "$@"
    rm -f "$TW_ARTIFACTS/$TW_SCENARIO.weston.log"
    tw_require weston:weston weston-screenshooter:weston weston-debug:weston \
        convert:imagemagick
    tw_start_weston
}

# Starts the accessibility bus, which lives and dies with the scenario's D-Bus session, and
# switches Qt's side of it on, as a desktop does for a screen reader.
tw_start_accessibility() {
    local bus_launcher
    bus_launcher=$(command -v at-spi-bus-launcher || echo /usr/libexec/at-spi-bus-launcher)
    [[ -x $bus_launcher ]] || tw_fail "at-spi-bus-launcher is missing (Debian package at-spi2-core)"
    "$bus_launcher" --launch-immediately >"$TW_DIR/bus-launcher.log" 2>&1 &
    TW_SERVER_PIDS+=($!)
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
}

# Weston 10 names its back ends by module file and takes --use-pixman; later releases name
# them plainly and take --renderer. Its own help says which it is.
tw_weston_options() {
    local help
    help=$(weston --help 2>&1 || true)
    if grep -q 'headless-backend\.so' <<<"$help"; then
        echo --backend=headless-backend.so
    else
        echo --backend=headless
    fi
    if grep -q -- '--renderer' <<<"$help"; then
        echo --renderer=pixman
    else
        echo --use-pixman
    fi
}

# A plain background, so that the windows stand out in a screenshot; no panel, no on-screen
# keyboard, no screen saver; no fading in of the desktop nor of windows, which a screenshot
# taken soon after the start would catch half-way. --debug lets weston-screenshooter take pictures; the "proto" log
# scope writes every request a client makes into weston.log.
tw_start_weston() {
    cat >"$TW_DIR/weston.ini" <<INI
[core]
idle-time=0

[shell]
background-image=
background-color=0xff${TW_BACKGROUND#\#}
panel-position=none
locking=false
startup-animation=none
animation=none
close-animation=none

[input-method]
path=
INI
    TW_WAYLAND_SOCKET=tellwisp-$$
    local -a options
    mapfile -t options < <(tw_weston_options)
    XDG_RUNTIME_DIR=$TW_DIR/runtime weston "${options[@]}" --socket="$TW_WAYLAND_SOCKET" \
        --width=1024 --height=768 --config="$TW_DIR/weston.ini" --debug \
        --logger-scopes=log,proto --log="$TW_DIR/weston.log" >"$TW_DIR/weston.out" 2>&1 &
    TW_WESTON_PID=$!
    TW_SERVER_PIDS+=("$TW_WESTON_PID")
    TW_KEEP_ON_FAILURE+=(weston.log)
    tw_poll 20 tw_weston_ready || tw_fail "weston did not start: $(cat "$TW_DIR/weston.out")"
    # Qt would draw the title bar of GNOME's look on a desktop that says it is GNOME; the tests
    # see Qt's own. The program must not find an X server to fall back to.
    # shellcheck disable=SC2034 # tw_start_program passes them on
    TW_DISPLAY_SETTINGS=(WAYLAND_DISPLAY="$TW_WAYLAND_SOCKET" QT_QPA_PLATFORM=wayland
        XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP= QT_WAYLAND_DECORATION=
        QT_WAYLAND_DISABLE_WINDOWDECORATION=)
    tw_log "weston $(weston --version 2>&1 | tr -dc '0-9.') on $TW_WAYLAND_SOCKET: ${options[*]}"
}

tw_weston_ready() {
    tw_running "$TW_WESTON_PID" || tw_fail "weston ended: $(cat "$TW_DIR/weston.out")"
    [[ -S $TW_DIR/runtime/$TW_WAYLAND_SOCKET ]]
}

# tw_screenshot FILE: a picture of the whole output, taken by weston itself.
tw_screenshot() {
    [[ -n $TW_WESTON_PID ]] || return 1
    local folder=$TW_DIR/screenshot shot
    rm -rf "$folder" && mkdir "$folder"
    (cd "$folder" && XDG_RUNTIME_DIR=$TW_DIR/runtime WAYLAND_DISPLAY=$TW_WAYLAND_SOCKET \
        timeout 20 weston-screenshooter) >"$TW_DIR/screenshooter.log" 2>&1 || return 1
    shot=$(find "$folder" -name '*.png' | head -n1)
    [[ -n $shot ]] && mv "$shot" "$1"
}

# tw_operate ARGUMENTS...: operate_window.py, which reads and operates the program's windows
# through AT-SPI.
tw_operate() {
    timeout -k 5 120 /usr/bin/python3 "$TW_WAYLAND_DIR/operate_window.py" "$@"
}

# tw_toplevel_requests TITLE: the requests the program made of the compositor on its top-level
# window titled so, read from weston's protocol log, one a line, as REQUEST(ARGUMENTS):
# set_app_id("com.tellwisp.Sender"). An object's number may be given again once it is gone: the
# first window of that title counts, up to its end.
tw_toplevel_requests() {
    local line client toplevel
    line=$(grep -F "rq xdg_toplevel" "$TW_DIR/weston.log" | grep -F ".set_title(\"$1\")" |
        head -n1)
    [[ -n $line ]] || tw_fail "no top-level window titled '$1' reached the compositor"
    client=$(sed 's/.*\] client \(.*\) rq xdg_toplevel.*/\1/' <<<"$line")
    toplevel=$(sed 's/.* rq \([^.]*\)\..*/\1/' <<<"$line")
    grep -F "] client $client rq $toplevel." "$TW_DIR/weston.log" |
        sed 's/.* rq [^.]*\.//; /^destroy()$/q'
}

# The windows the compositor shows, from its scene graph: one a line, as "top-level window
# 'TITLE' of APP-ID, ...".
tw_compositor_windows() {
    XDG_RUNTIME_DIR=$TW_DIR/runtime WAYLAND_DISPLAY=$TW_WAYLAND_SOCKET \
        timeout 20 weston-debug scene-graph | grep -F 'top-level window' || true
}

# The titles of the top-level windows that reached the compositor, one a line, in order.
tw_toplevel_titles() {
    grep -F "rq xdg_toplevel" "$TW_DIR/weston.log" | sed -n 's/.*\.set_title("\(.*\)")$/\1/p'
}

# tw_expect_title_bar_icon SCREENSHOT: the program's icon is drawn in the top left corner of the
# one window on the screen, where Qt's own title bar shows a window's icon: its 32-pixel picture
# made 22 pixels square. The desktop's plain colour around the window tells where it is.
tw_expect_title_bar_icon() {
    local shot=$1 frame left top corner=$TW_DIR/corner.png reference=$TW_DIR/icon-22.png found
    frame=$(convert "$shot" -bordercolor "$TW_BACKGROUND" -border 1 -trim -format '%X %Y' info:)
    read -r left top <<<"${frame//+/}"
    [[ $left =~ ^[0-9]+$ && $top =~ ^[0-9]+$ ]] || tw_fail "no window on the screen ($frame)"
    convert "$shot" -crop "64x40+$((left - 1))+$((top - 1))" +repage "$corner"
    # The title bar's colour behind the picture's soft edges.
    convert "$TW_WAYLAND_DIR/../../resources/icons/tellwisp-sender-32.png" \
        -background "$(convert "$corner" -format '%[pixel:p{1,15}]' info:)" -flatten \
        -resize 22x22 "$reference"
    # Prints "ABSOLUTE (NORMALISED) @ X,Y" for the best place; exits 1 when it is not exact.
    found=$(compare -metric RMSE -subimage-search "$corner" "$reference" null: 2>&1 || true)
    tw_log "the icon's best match in the window's corner: $found"
    awk -v found="$found" 'BEGIN {
        if (!match(found, /\([0-9.e-]+\)/)) exit 1
        exit !(substr(found, RSTART + 1, RLENGTH - 2) + 0 < 0.05) }' ||
        tw_fail "the title bar does not show the program's icon (best match: $found)"
}
