#!/usr/bin/env bash
# The window as Windows draws it: starts the program of a portable folder on the real `windows`
# platform under Wine, takes a screenshot of its window and measures it against the design
# (check_design_window.py): the client area, Tahoma in every caption, the bold ones bold, none
# cut. Run by scripts/test-windows.sh, which provides the X display and the Wine prefix.
#
#   design_window.sh FOLDER SCREENSHOT FONTS [SCALE [TEXT]]
#
# FOLDER holds TellwispSender.exe with what it loads (the unpacked zip); a credentials file is
# written beside it. SCREENSHOT is the PNG to keep. FONTS is the folder of tahoma.ttf and
# tahomabd.ttf that Wine has. SCALE is the Windows scale factor, 1 (96 dpi) by default; the
# prefix's display resolution is set to it for this run and put back afterwards. TEXT is the
# system's message font in pixels at 96 dpi, as a larger text size (Settings > Accessibility)
# makes it: Wine's is Tahoma at 11, the design's size; another is set for this run alone, and
# the window must then be TEXT / 11 times the design's size as well.
set -euo pipefail
folder=$1
screenshot=$2
fonts=$3
scale=${4:-1}
text=${5:-11}
here=$(cd "$(dirname "$0")" && pwd)
: "${WINEPREFIX:?design_window.sh runs in a Wine prefix}" "${DISPLAY:?and on an X display}"

fail() {
    echo "design_window: $*" >&2
    exit 1
}

# Wine's display resolution, which Qt for Windows reads as the screen's scale factor.
dpi=$(awk -v s="$scale" 'BEGIN { printf "%d", s * 96 + 0.5 }')
# Wine 10 gives the screen the resolution its desktop started with: the next program starts a
# new desktop once this one has ended.
set_dpi() {
    local key
    for key in 'HKEY_CURRENT_USER\Control Panel\Desktop' 'HKEY_CURRENT_CONFIG\Software\Fonts'; do
        wine reg add "$key" /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1
    done
    wineserver -w 2>/dev/null || true
}

# Windows keeps Tahoma in its font folder, where Qt's font engine (DirectWrite) looks for it;
# Wine's own copy lies outside the prefix, and without this the window falls back to a serif.
cp "$fonts"/tahoma.ttf "$fonts"/tahomabd.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
printf '[Tellwisp Keys]\r\nAppID=4f1c-92ab-7d3e\r\nSecret=s3cr3t\r\n' >"$folder/TellwispSender.ini"
set_dpi "$dpi"

# The message font: a LOGFONTW (height, width, escapement, orientation, weight; italic to pitch;
# the face in UTF-16) as Wine keeps it in the registry; a negative height counts pixels.
metrics='HKEY_CURRENT_USER\Control Panel\Desktop\WindowMetrics'
set_message_font() {
    local hex
    hex=$(python3 -c 'import struct, sys
face = "Tahoma".encode("utf-16-le").ljust(64, b"\0")
print((struct.pack("<5i8B", -int(sys.argv[1]), 0, 0, 0, 400, 0, 0, 0, 1, 0, 0, 0, 0) + face).hex())' "$1")
    wine reg add "$metrics" /v MessageFont /t REG_BINARY /d "$hex" /f >/dev/null 2>&1
    wineserver -w 2>/dev/null || true
}
[ "$text" = 11 ] || set_message_font "$text"
program_log=$(mktemp)
finish() {
    wineserver -k 2>/dev/null || true
    set_dpi 96
    # Wine's own again: Tahoma at 8 pt.
    [ "$text" = 11 ] || wine reg delete "$metrics" /v MessageFont /f >/dev/null 2>&1 || true
    rm -f "$program_log"
}
trap finish EXIT

(cd "$folder" && exec env -u QT_QPA_PLATFORM -u QT_SCALE_FACTOR wine TellwispSender.exe \
    >"$program_log" 2>&1) &
window=''
for ((i = 0; i < 600; i++)); do
    window=$(xdotool search --onlyvisible --name '^Tellwisp Sender 1\.2$' 2>/dev/null |
        head -n1) || true
    [ -n "$window" ] && break
    sleep 0.1
done
if [ -z "$window" ]; then
    cat "$program_log" >&2
    fail "the program showed no window"
fi

# The window is measured once two screenshots a moment apart are alike: it has been painted.
shot=$(mktemp --suffix=.png)
previous=$(mktemp --suffix=.png)
trap 'rm -f "$shot" "$previous"; finish' EXIT
for ((i = 0; i < 50; i++)); do
    sleep 0.2
    import -window "$window" "$shot"
    if [ "$i" -gt 0 ] && [ "$(compare -metric AE "$shot" "$previous" null: 2>&1)" = 0 ]; then
        break
    fi
    cp "$shot" "$previous"
done
mkdir -p "$(dirname "$screenshot")"
cp "$shot" "$screenshot"
size=$(xwininfo -id "$window" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }')
echo "The window at scale $scale ($dpi dpi), message font $text px: $size, screenshot $screenshot"
python3 "$here/check_design_window.py" "$screenshot" "$size" "$fonts" \
    "$(awk -v s="$scale" -v t="$text" 'BEGIN { printf "%.9g", s * t / 11 }')"
