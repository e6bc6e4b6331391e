#!/usr/bin/env bash
# Builds Tellwisp Sender and its tests for Windows and runs the tests under Wine:
#  1. the toolkit (Qt for Windows) and curl.exe, each built once from Debian's sources and kept
#     in a cache folder outside the project, keyed by the script that builds it;
#  2. the program, its tests and the portable zip build-windows/TellwispSender-1.2.0-win64.zip;
#  3. the zip, unpacked into an empty folder of a fresh Wine prefix, must start its window,
#     whose screenshots must show the design: 584 by 354 pixels (times the scale factor), its
#     captions in Tahoma, the bold ones bold (tests/windows/design_window.sh);
#  4. every test under Wine, in a private prefix where curl is installed as on Windows, the
#     end-to-end test sending through curl.exe to the local HTTPS capture server.
#
# TELLWISP_CACHE_DIR names the cache folder (by default ~/.cache/tellwisp-sender). Arguments
# go to ctest, for example -R Composer to run some tests only.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
scripts/install-deps.sh
scripts/windows/install-deps.sh

started=$SECONDS
elapsed() { echo "$((SECONDS - started)) s"; }
mkdir -p build-windows

# --- The toolkit and curl, from the cache or built now --------------------------------------
cache=${TELLWISP_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/tellwisp-sender}
mkdir -p "$cache"
key() { sha256sum "$1" | cut -c1-12; }
qt_version=$(dpkg-query -W -f='${Version}' qt6-base-dev | sed 's/[+~-].*//')
qt=$cache/qt-$qt_version-mingw-$(key scripts/windows/build-qt.sh)
curl_dir=$cache/curl-mingw-$(key scripts/windows/build-curl.sh)

# Builds into DEST with SCRIPT unless DEST is there; one build at a time for each DEST.
cached() {
    local name=$1 script=$2 dest=$3 log=build-windows/$1-build.log
    (
        flock 9
        if [ -d "$dest" ]; then
            echo "$name: from the cache, $dest"
            exit 0
        fi
        echo "$name: building into $dest (log: $log)"
        local begin=$SECONDS
        if ! "$script" "$dest" >"$log" 2>&1; then
            tail -n 40 "$log" >&2
            echo "$name: the build failed (log: $log)" >&2
            exit 1
        fi
        echo "$name: built in $((SECONDS - begin)) s"
    ) 9>"$dest.lock"
}
cached qt scripts/windows/build-qt.sh "$qt"
cached curl scripts/windows/build-curl.sh "$curl_dir"

# --- The program, its tests and the zip -----------------------------------------------------
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
cmake -S . -B build-windows -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$root/scripts/windows/mingw-toolchain.cmake" \
    -DTELLWISP_QT_DIR="$qt" -DCMAKE_PREFIX_PATH="$qt" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="/usr/lib/$multiarch/cmake" \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$root/scripts/windows/run-under-wine.sh" >/dev/null
cmake --build build-windows -j"$(nproc)"
(cd build-windows && cpack -G ZIP >/dev/null)
zip=build-windows/TellwispSender-1.2.0-win64.zip
echo "Built the program, its tests and $zip ($(elapsed))"

# The capture server runs here, on the build machine's own Qt.
if [ ! -f build/CMakeCache.txt ]; then
    cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build build -j"$(nproc)" --target tellwisp-capture-server >/dev/null

# --- Wine on a private X server --------------------------------------------------------------
work=$(mktemp -d "${TMPDIR:-/tmp}/tellwisp-windows.XXXXXX")
xvfb_pid=''
capture_pid=''
prefixes=()
cleanup() {
    local prefix pid
    for prefix in "${prefixes[@]}"; do
        WINEPREFIX=$prefix wineserver -k 2>/dev/null || true
    done
    for pid in $capture_pid $xvfb_pid; do
        kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
    done
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# Waits up to 30 s for a file to hold a whole line.
wait_for_line() {
    local i
    for ((i = 0; i < 300; i++)); do
        [[ -s $1 && $(tail -c1 "$1") == '' ]] && return 0
        sleep 0.1
    done
    echo "test-windows: nothing in $1" >&2
    return 1
}

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset \
    3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
wait_for_line "$work/display"
DISPLAY=":$(head -n1 "$work/display")"
export DISPLAY
# No Mono or Gecko installers, and no Wine messages among the tests' output.
export WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml='
unset WINEPATH

# A fresh prefix with curl installed where its installer puts it.
new_prefix() {
    local prefix=$1
    if [ -d "$prefix" ]; then
        WINEPREFIX=$prefix wineserver -k 2>/dev/null || true
        rm -rf "$prefix"
    fi
    prefixes+=("$prefix")
    WINEPREFIX=$prefix wineboot -i >/dev/null 2>&1
    mkdir -p "$prefix/drive_c/Program Files (x86)/cURL"
    cp "$curl_dir/curl.exe" "$prefix/drive_c/Program Files (x86)/cURL/"
}
curl_folder='C:\Program Files (x86)\cURL'

# --- The zip, unpacked into an empty folder of a fresh prefix --------------------------------
zip_prefix=$root/build-windows/wine-zip
new_prefix "$zip_prefix"
unpacked="$zip_prefix/drive_c/users/Public/Tellwisp Sender"
mkdir -p "$unpacked"
unzip -q "$zip" -d "$work/zip"
if find "$work/zip" -iname '*.ini' | grep -q .; then
    echo "test-windows: the zip holds a credentials file" >&2
    exit 1
fi
cp -R "$work/zip/TellwispSender-1.2.0-win64/." "$unpacked/"
printf '[Tellwisp Keys]\r\nAppID=zip-check\r\nSecret=zip-check-secret\r\n' \
    >"$unpacked/TellwispSender.ini"
(cd "$unpacked" && WINEPREFIX=$zip_prefix WINEPATH=$curl_folder wine TellwispSender.exe \
    >"$work/zip-program.log" 2>&1 &)
window=''
for ((i = 0; i < 600; i++)); do
    window=$(xdotool search --name '^Tellwisp Sender 1\.2$' 2>/dev/null | head -n1) || true
    [ -n "$window" ] && break
    sleep 0.1
done
WINEPREFIX=$zip_prefix wineserver -k 2>/dev/null || true
if [ -z "$window" ]; then
    cat "$work/zip-program.log" >&2
    echo "test-windows: the program from the unpacked zip showed no window" >&2
    exit 1
fi
echo "The program from the unpacked zip showed its window under Wine ($(elapsed))"

# --- The window as designed, measured in screenshots ---------------------------------------
# The unpacked program on the real windows platform with Wine's Tahoma, at 96 dpi (client area
# and captions) and at 150 % (client area): the pictures stay in build-windows/acceptance-artifacts.
wine_fonts=/usr/share/wine/fonts
for scale in 1 1.5; do
    WINEPREFIX=$zip_prefix WINEPATH=$curl_folder tests/windows/design_window.sh "$unpacked" \
        "build-windows/acceptance-artifacts/window-windows-$scale.png" "$wine_fonts" "$scale"
done
echo "The window measured as designed under Wine ($(elapsed))"

# --- The tests ---------------------------------------------------------------------------
export WINEPREFIX=$root/build-windows/wine
new_prefix "$WINEPREFIX"
runtime=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)")
WINEPATH="$curl_folder;$(winepath -w "$qt/bin");$(winepath -w "$runtime")"
WINEPATH+=";$(winepath -w /usr/x86_64-w64-mingw32/lib)"
export WINEPATH

openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj '/CN=api.tellwisp.com' \
    -addext 'subjectAltName=DNS:api.tellwisp.com' \
    -keyout "$work/key.pem" -out "$work/cert.pem" >/dev/null 2>&1
mkdir "$work/requests"
build/tests/tellwisp-capture-server --cert "$work/cert.pem" --key "$work/key.pem" \
    --out "$work/requests" >"$work/port" 2>"$work/capture.log" &
capture_pid=$!
wait_for_line "$work/port"
TELLWISP_CAPTURE_PORT=$(head -n1 "$work/port")
TELLWISP_CAPTURE_OUT=$(winepath -w "$work/requests")
TELLWISP_CAPTURE_CERT=$(winepath -w "$work/cert.pem")
export TELLWISP_CAPTURE_PORT TELLWISP_CAPTURE_OUT TELLWISP_CAPTURE_CERT
# The offscreen platform's fonts: Qt for Windows ships none.
QT_QPA_FONTDIR=$(winepath -w /usr/share/fonts/truetype/dejavu)
export QT_QPA_FONTDIR
# Tahoma for the test of the design's font.
TELLWISP_DESIGN_FONTS=$(winepath -w "$wine_fonts")
export TELLWISP_DESIGN_FONTS

echo "Running the Windows tests under Wine ($(elapsed) so far)"
ctest --test-dir build-windows --output-on-failure -j2 --timeout 600 "$@"
