#!/usr/bin/env bash
# The Debian package as a user gets it: built with CPack, checked by desktop-file-validate,
# appstreamcli and lintian, installed with apt-get, driven as an ordinary user with a fresh home
# folder, and purged again without a trace.
#
#   deb_package.sh BUILD_DIR PROGRAM CAPTURE_SERVER [ARTIFACTS_DIR]
#
# Installing and purging changes the machine, so that part runs only as root (as on a
# throwaway CI machine) and is skipped otherwise (exit status 77); the package is still built
# and validated. Runs on one machine take turns through a lock around installing and purging.
#
# The program runs as the user nobody through setpriv: that user exists on every Debian system,
# and setpriv only changes the identity of the one process it starts, so nothing is added to
# the user database and nothing is left behind if the test is killed. A test user of our own
# would have to be created and deleted around every run.
# shellcheck source=../acceptance/lib.sh
source "$(dirname "$0")/../acceptance/lib.sh"

readonly PACKAGE=tellwisp-sender
readonly INSTALLED_PROGRAM=/usr/bin/TellwispSender
readonly DESKTOP_ENTRY=/usr/share/applications/com.tellwisp.Sender.desktop
readonly LOCK_FILE=/tmp/tellwisp-sender-package-test.lock
readonly TEST_USER=nobody
# What the program writes for the user to fill in.
readonly TEMPLATE=$'[Tellwisp Keys]\r\nAppID=0\r\nSecret=0\r\n'

if (($# < 3)); then
    echo "usage: $0 build-folder TellwispSender tellwisp-capture-server [artifacts-folder]" >&2
    exit 2
fi
build=$(realpath "$1")
shift

for tool in cpack:cmake dpkg-shlibdeps:dpkg-dev desktop-file-validate:desktop-file-utils \
    appstreamcli:appstream lintian:lintian xprop:x11-utils setpriv:util-linux; do
    command -v "${tool%%:*}" >/dev/null ||
        tw_fail "${tool%%:*} is missing (Debian package ${tool#*:})"
done

# Build the package.
out=$build/package
rm -rf "$out"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out" >"$build/package.log" 2>&1 ||
    { cat "$build/package.log" >&2; tw_fail "cpack could not build the package"; }
# shellcheck source=/dev/null # the build's own: the packages' version
source "$build/packaging/package.env"
deb=$out/${PACKAGE}_${TELLWISP_PACKAGE_VERSION}_$(dpkg --print-architecture).deb
[[ -f $deb ]] || tw_fail "no $(basename "$deb") in $out: $(ls "$out")"
tw_log "built $(basename "$deb")"

# Validate what the package holds.
contents=$out/contents
dpkg-deb -x "$deb" "$contents"
desktop_entry=$contents$DESKTOP_ENTRY
metainfo=$contents/usr/share/metainfo/com.tellwisp.Sender.metainfo.xml
[[ -f $desktop_entry && -f $metainfo ]] || tw_fail "the desktop entry or the metainfo is missing"
report=$(desktop-file-validate "$desktop_entry" 2>&1) ||
    tw_fail "desktop-file-validate: $report"
[[ -z $report ]] || tw_fail "desktop-file-validate says: $report"
report=$(appstreamcli validate --no-net "$metainfo" 2>&1) || tw_fail "appstreamcli says: $report"
if grep -qE '^[EW]: ' <<<"$report"; then
    tw_fail "appstreamcli says: $report"
fi
lintian_options=(--display-info '--fail-on=error,warning')
(($(id -u) == 0)) && lintian_options+=(--allow-root)
report=$(lintian "${lintian_options[@]}" "$deb" 2>&1) || tw_fail "lintian says: $report"
[[ -z $report ]] || tw_log "lintian says (information only): $report"
tw_log "desktop-file-validate, appstreamcli and lintian report no error and no warning"

# What the validators take on trust: the pieces name each other and are all in the package.
launchable=$(sed -n 's|.*<launchable type="desktop-id">\(.*\)</launchable>.*|\1|p' "$metainfo")
[[ $launchable == "$(basename "$DESKTOP_ENTRY")" ]] ||
    tw_fail "the metainfo launches '$launchable', the package has $(basename "$DESKTOP_ENTRY")"
[[ $(sed -n 's|.*<id>\(.*\)</id>.*|\1|p' "$metainfo") == "${launchable%.desktop}" ]] ||
    tw_fail "the metainfo's id is not the desktop entry's name"
exec_line=$(sed -n 's/^Exec=//p' "$desktop_entry")
[[ $exec_line == TellwispSender && -x $contents$INSTALLED_PROGRAM ]] ||
    tw_fail "the desktop entry starts '$exec_line', the package has $INSTALLED_PROGRAM"
icon=$(sed -n 's/^Icon=//p' "$desktop_entry")
for size in 16 32 48 64 128 256; do
    [[ -f $contents/usr/share/icons/hicolor/${size}x$size/apps/$icon.png ]] ||
        tw_fail "no $size-pixel icon named $icon"
done
[[ -f $contents/usr/share/icons/hicolor/scalable/apps/$icon.svg ]] || tw_fail "no scalable icon $icon"
[[ -f $contents/usr/share/man/man1/TellwispSender.1.gz ]] || tw_fail "no manual page"
grep -q 'Permission is hereby granted' "$contents/usr/share/doc/$PACKAGE/copyright" ||
    tw_fail "the copyright file does not carry the licence"

if (($(id -u) != 0)); then
    echo "SKIPPED: installing the package needs root (it installs into this system, which is" \
        "what CI's throwaway machine is for); the package was built and validated." >&2
    exit 77
fi

tw_init "$@"
installed_by_us=''
# On failure the package goes again, before lib.sh's cleanup, which is handed the exit status.
purge_if_installed() {
    [[ -n $installed_by_us ]] || return 0
    installed_by_us=''
    apt-get purge -y -q -o DPkg::Lock::Timeout=600 "$PACKAGE" >>"$TW_DIR/apt.log" 2>&1
}
trap 'status=$?; set +e; purge_if_installed; (exit $status); tw_cleanup' EXIT

# Install, as a user would, on a machine where nobody else installs the package meanwhile.
exec {lock}>"$LOCK_FILE"
flock -w 900 "$lock" || tw_fail "another run held $LOCK_FILE for 15 minutes"
if dpkg-query -W -f='${Status}' "$PACKAGE" 2>/dev/null | grep -q installed ||
    [[ -e $INSTALLED_PROGRAM ]]; then
    tw_fail "$PACKAGE or $INSTALLED_PROGRAM is on this system already; this test installs and" \
        "purges it itself and leaves an existing one alone"
fi
installed_by_us=1
DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
    -o DPkg::Lock::Timeout=600 "$deb" >"$TW_DIR/apt.log" 2>&1 ||
    { cat "$TW_DIR/apt.log" >&2; tw_fail "apt-get could not install the package"; }
[[ -x $INSTALLED_PROGRAM ]] || tw_fail "$INSTALLED_PROGRAM was not installed"
mapfile -t package_paths < <(dpkg-query -L "$PACKAGE")
tw_log "installed $PACKAGE: ${#package_paths[@]} paths"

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
            LANG=C.UTF-8 PATH="$TW_DIR/bin" "$INSTALLED_PROGRAM"
    ) >"$TW_DIR/program.log" 2>&1 &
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

# Purge, and nothing of the package is left: no file, and no folder that no other package
# owns.
installed_by_us=''
apt-get purge -y -q -o DPkg::Lock::Timeout=600 "$PACKAGE" >>"$TW_DIR/apt.log" 2>&1 ||
    { cat "$TW_DIR/apt.log" >&2; tw_fail "apt-get could not purge the package"; }
status=$(dpkg-query -W -f='${Status}' "$PACKAGE" 2>/dev/null || true)
[[ -z $status || $status == *not-installed ]] || tw_fail "after the purge dpkg says: $status"
for path in "${package_paths[@]}"; do
    [[ $path == /. ]] && continue
    if [[ -d $path && ! -L $path ]]; then
        dpkg-query -S "$path" >/dev/null 2>&1 || tw_fail "the folder $path is left"
    elif [[ -e $path || -L $path ]]; then
        tw_fail "$path is left"
    fi
done
flock -u "$lock"
tw_log "purged: nothing of $PACKAGE is left"
