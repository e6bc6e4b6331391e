#!/usr/bin/env bash
# What the installed Debian package holds, as a desktop and a software centre read it: its
# desktop entry and metainfo pass desktop-file-validate and appstreamcli, name each other and
# the installed program, and its icons, manual page and licence are there. Then the package is
# purged, and nothing of it is left: no file, and no folder that no other package owns.
#
#   package_files.sh
#
# Run against the installed package (debian/tests), as root, on a system that may be changed.
set -euo pipefail

readonly PACKAGE=tellwisp-sender
readonly INSTALLED_PROGRAM=/usr/bin/TellwispSender
readonly DESKTOP_ENTRY=/usr/share/applications/com.tellwisp.Sender.desktop

tw_fail() {
    echo "FAIL: $*" >&2
    exit 1
}

tw_log() {
    echo "[$(date +%T.%N | cut -c1-12)] $*" >&2
}

for tool in desktop-file-validate:desktop-file-utils appstreamcli:appstream; do
    command -v "${tool%%:*}" >/dev/null ||
        tw_fail "${tool%%:*} is missing (Debian package ${tool#*:})"
done


metainfo=/usr/share/metainfo/com.tellwisp.Sender.metainfo.xml
[[ -f $DESKTOP_ENTRY && -f $metainfo ]] || tw_fail "the desktop entry or the metainfo is missing"
report=$(desktop-file-validate "$DESKTOP_ENTRY" 2>&1) ||
    tw_fail "desktop-file-validate: $report"
[[ -z $report ]] || tw_fail "desktop-file-validate says: $report"
report=$(appstreamcli validate --no-net "$metainfo" 2>&1) || tw_fail "appstreamcli says: $report"
if grep -qE '^[EW]: ' <<<"$report"; then
    tw_fail "appstreamcli says: $report"
fi
tw_log "desktop-file-validate and appstreamcli report no error and no warning"

# What the validators take on trust: the pieces name each other and are all in the package.
launchable=$(sed -n 's|.*<launchable type="desktop-id">\(.*\)</launchable>.*|\1|p' "$metainfo")
[[ $launchable == "$(basename "$DESKTOP_ENTRY")" ]] ||
    tw_fail "the metainfo launches '$launchable', the package has $(basename "$DESKTOP_ENTRY")"
[[ $(sed -n 's|.*<id>\(.*\)</id>.*|\1|p' "$metainfo") == "${launchable%.desktop}" ]] ||
    tw_fail "the metainfo's id is not the desktop entry's name"
exec_line=$(sed -n 's/^Exec=//p' "$DESKTOP_ENTRY")
[[ $exec_line == TellwispSender && -x $INSTALLED_PROGRAM ]] ||
    tw_fail "the desktop entry starts '$exec_line', the package has $INSTALLED_PROGRAM"
icon=$(sed -n 's/^Icon=//p' "$DESKTOP_ENTRY")
for size in 16 32 48 64 128 256; do
    [[ -f /usr/share/icons/hicolor/${size}x$size/apps/$icon.png ]] ||
        tw_fail "no $size-pixel icon named $icon"
done
[[ -f /usr/share/icons/hicolor/scalable/apps/$icon.svg ]] || tw_fail "no scalable icon $icon"
[[ -f /usr/share/man/man1/TellwispSender.1.gz ]] || tw_fail "no manual page"
grep -q 'Permission is hereby granted' "/usr/share/doc/$PACKAGE/copyright" ||
    tw_fail "the copyright file does not carry the licence"

tw_log "the desktop entry, metainfo, icons, manual page and licence are there"

mapfile -t package_paths < <(dpkg-query -L "$PACKAGE")
[[ -x $INSTALLED_PROGRAM ]] || tw_fail "$INSTALLED_PROGRAM is not installed"

# Purge, and nothing of the package is left: no file, and no folder that no other package
# owns.
apt_log=$(mktemp)
apt-get purge -y -q -o DPkg::Lock::Timeout=600 "$PACKAGE" >"$apt_log" 2>&1 ||
    { cat "$apt_log" >&2; tw_fail "apt-get could not purge the package"; }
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
tw_log "purged: nothing of $PACKAGE is left"
