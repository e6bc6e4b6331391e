#!/usr/bin/env bash
# Builds Tellwisp Sender and its tests for Windows and runs the tests under Wine, on Debian 13
# (elsewhere in the Debian 13 root that scripts/debian13-root.sh makes, whose downloads and
# screenshots are then copied into build-windows/ here):
#  1. the toolkit (Qt 6.8 for Windows) and curl.exe, each built once from Debian's sources and
#     kept in a cache folder outside the project, keyed by the script that builds it;
#  2. the program, its tests and the portable zip build-windows/TellwispSender-VERSION-win64.zip;
#  3. the zip, unpacked into an empty folder of a fresh Wine prefix, must start its window,
#     whose screenshots must show the design: 584 by 354 pixels (times the scale factor), its
#     captions in Tahoma, the bold ones bold (tests/windows/design_window.sh); the licences in
#     the zip; no link time in its DLLs and programs; the zip, and the installer
#     build-windows/TellwispSender-VERSION-win64.msi, made again the same; the installer
#     upgrading an earlier version, starting the program and uninstalling in a fresh prefix;
#  4. every test under Wine, in a private prefix where curl is installed as on Windows, the
#     end-to-end test sending through curl.exe to the local HTTPS capture server.
#
# TELLWISP_CACHE_DIR names the cache folder (by default ~/.cache/tellwisp-sender). Arguments
# go to ctest, for example -R Composer to run some tests only; --toolkit alone makes the
# toolkit and curl (step 1) and nothing else.
set -euo pipefail
cd "$(dirname "$0")/.."
toolkit_only=0
[ "${1:-}" != --toolkit ] || toolkit_only=1
root=$PWD
# shellcheck source=scripts/lib/xvfb.sh
. scripts/lib/xvfb.sh

# What a run leaves in build-windows/ to look at (patterns: the packages' names hold the version).
results=('TellwispSender-*-win64.zip' 'TellwispSender-*-win64.msi' acceptance-artifacts
    'again-TellwispSender-*-win64.zip')

# The toolkit is built with Debian 13's compilers and host tools, and tested under its Wine.
# shellcheck disable=SC1091 # the system's own description
if [ "$(. /etc/os-release && echo "${ID:-}-${VERSION_ID:-}")" != debian-13 ]; then
    [ "$toolkit_only" -eq 0 ] || exec scripts/debian13-root.sh scripts/test-windows.sh --toolkit
    status=0
    scripts/debian13-root.sh scripts/test-windows.sh "$@" || status=$?
    built=$(scripts/debian13-root.sh --copy-path)/build-windows
    mkdir -p build-windows
    # shellcheck disable=SC2086 # the patterns are to match
    for made in "${results[@]}"; do
        rm -rf build-windows/$made
        for found in "$built"/$made; do [ ! -e "$found" ] || cp -R "$found" build-windows/; done
    done
    exit "$status"
fi
[ "$toolkit_only" -eq 1 ] || scripts/install-deps.sh --test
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

# Builds into DEST with SCRIPT unless DEST is there; one build at a time for each DEST. Each is
# built once, so its objects are not kept in CI's object cache: its compilers are not started
# through the launcher that CI names in CMake's environment variables.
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
        if ! env -u CMAKE_C_COMPILER_LAUNCHER -u CMAKE_CXX_COMPILER_LAUNCHER \
            "$script" "$dest" >"$log" 2>&1; then
            tail -n 40 "$log" >&2
            echo "$name: the build failed (log: $log)" >&2
            exit 1
        fi
        echo "$name: built in $((SECONDS - begin)) s"
    ) 9>"$dest.lock"
}
# Side by side: each build has long stretches that keep one core alone busy (configuring,
# linking), which the other fills.
cached qt scripts/windows/build-qt.sh "$qt" &
qt_build=$!
built=0
cached curl scripts/windows/build-curl.sh "$curl_dir" || built=1
wait "$qt_build" || built=1
[ "$built" -eq 0 ] || exit 1
[ "$toolkit_only" -eq 0 ] || exit 0

# No result of an earlier run is left to pass for this one's.
# shellcheck disable=SC2068 # the patterns are to match
rm -rf ${results[@]/#/build-windows/}

# --- The program, its tests and the zip -----------------------------------------------------
export TELLWISP_QT_DIR=$qt
# A build folder keeps the toolkit it was first configured with (find_package caches the folder
# of Qt's package and of each module's), so one made with another toolkit is configured afresh.
configure=(cmake --preset windows)
grep -qxF "Qt6_DIR:PATH=$qt/lib/cmake/Qt6" build-windows/CMakeCache.txt 2>/dev/null ||
    configure+=(--fresh)
"${configure[@]}" >/dev/null
cmake --build build-windows -j"$(nproc)"
(cd build-windows && cpack -G ZIP >/dev/null)
# shellcheck source=/dev/null # the build's own: the packages' version and the zip's name
source build-windows/packaging/package.env
zip=build-windows/$TELLWISP_PACKAGE_FILE_NAME.zip
echo "Built the program, its tests and $zip ($(elapsed))"

# The capture server runs here, on the build machine's own Qt.
cmake --preset test >/dev/null
cmake --build build -j"$(nproc)" --target tellwisp-capture-server >/dev/null

# --- Wine on a private X server --------------------------------------------------------------
work=$(mktemp -d "${TMPDIR:-/tmp}/tellwisp-windows.XXXXXX")
capture_pid=''
prefixes=()
cleanup() {
    local prefix pid
    for prefix in "${prefixes[@]}"; do
        WINEPREFIX=$prefix wineserver -k 2>/dev/null || true
    done
    for pid in $capture_pid; do
        kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
    done
    xvfb_stop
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

xvfb_start "$work" 1280x1024x24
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
cp -R "$work/zip/$TELLWISP_PACKAGE_FILE_NAME/." "$unpacked/"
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

# --- Licences, reproducibility and the installer ---------------------------------------------
# The licences travel with the files: every DLL of the zip is named in the third-party notice.
unpacked_zip=$work/zip/$TELLWISP_PACKAGE_FILE_NAME
for required in LICENSE.txt THIRD-PARTY-NOTICES.txt; do
    if [ ! -s "$unpacked_zip/$required" ]; then
        echo "test-windows: the zip holds no $required" >&2
        exit 1
    fi
done
while read -r dll; do
    if ! grep -qF "  ${dll#./}" "$unpacked_zip/THIRD-PARTY-NOTICES.txt"; then
        echo "test-windows: THIRD-PARTY-NOTICES.txt does not name ${dll#./}" >&2
        exit 1
    fi
done < <(cd "$unpacked_zip" && find . -iname '*.dll' ! -iname 'TellwispSender*')

# No link time in what is built here, the program and the toolkit: their PE headers' time stamps
# read zero. (The MinGW runtime DLLs come as Debian built them, stamped with its fixed time.)
pe_time() {
    local header
    header=$(od -An -tu4 -j60 -N4 "$1" | tr -d ' ')
    od -An -tu4 -j$((header + 8)) -N4 "$1" | tr -d ' '
}
while IFS= read -r -d '' built; do
    if [ "$(pe_time "$built")" != 0 ]; then
        echo "test-windows: ${built#"$unpacked_zip"/} carries a link time: $(pe_time "$built")" >&2
        exit 1
    fi
done < <(find "$unpacked_zip" \( -iname '*.dll' -o -iname '*.exe' \) ! -iname 'libstdc++-6.dll' \
    ! -iname 'libgcc_s_seh-1.dll' ! -iname 'libwinpthread-1.dll' -print0)

# Built again from a copy of the sources at another path, at another time, the zip is the same
# (the program alone, without tests); so is the installer made from it.
# A copy made in the Debian 13 root has no history: both builds then take the changelog's date.
# This build compiles anew, none of its objects taken from CI's object cache.
again=$work/again/tellwisp-sender-source
mkdir -p "$again"
epoch=()
git rev-parse --git-dir >/dev/null 2>&1 && epoch=("SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)")
if [ ${#epoch[@]} -gt 0 ]; then
    git ls-files -z --cached --others --exclude-standard |
        while IFS= read -r -d '' file; do [ -e "$file" ] && printf '%s\0' "$file"; done
else
    find . -path './build*' -prune -o -type f -print0
fi | tar --null -T - -cf - | tar -C "$again" -xf -
# shellcheck disable=SC2016 # expanded by the inner shell
env "${epoch[@]}" TZ=Pacific/Auckland CCACHE_DISABLE=1 bash -c '
    cd "$1" &&
    cmake --preset windows -B build-again -DBUILD_TESTING=OFF &&
    cmake --build build-again -j"$(nproc)" &&
    (cd build-again && cpack -G ZIP)' - "$again" >"$work/zip-again.log" 2>&1 ||
    { tail -n 40 "$work/zip-again.log" >&2; echo "test-windows: the second build failed" >&2; exit 1; }
if ! cmp "$zip" "$again/build-again/$(basename "$zip")"; then
    cp "$again/build-again/$(basename "$zip")" "build-windows/again-$(basename "$zip")"
    echo "test-windows: the zip built again differs (kept as build-windows/again-$(basename "$zip"))" >&2
    exit 1
fi
msi=build-windows/$TELLWISP_PACKAGE_FILE_NAME.msi
packaging/windows-msi.sh "$zip" "$msi" "$TELLWISP_PACKAGE_VERSION"
packaging/windows-msi.sh "$zip" "$work/again.msi" "$TELLWISP_PACKAGE_VERSION"
if ! cmp "$msi" "$work/again.msi"; then
    echo "test-windows: two installers made from the same zip differ" >&2
    exit 1
fi
echo "Built $msi; the zip and the installer come out the same when made again ($(elapsed))"

# Installed into a fresh prefix over an earlier version, which it replaces; started; removed.
msi_prefix=$root/build-windows/wine-msi
new_prefix "$msi_prefix"
packaging/windows-msi.sh "$zip" "$work/earlier.msi" 1.1.0
msiexec_in_prefix() {
    local status=0
    WINEPREFIX=$msi_prefix wine msiexec "$1" "$(WINEPREFIX=$msi_prefix winepath -w "$2")" /qn \
        >>"$work/msiexec.log" 2>&1 ||
        status=$?
    WINEPREFIX=$msi_prefix wineserver -w
    if [ "$status" -ne 0 ]; then
        cat "$work/msiexec.log" >&2
        echo "test-windows: msiexec $1 $(basename "$2") ended with $status" >&2
        exit 1
    fi
}
# The products in "Apps": "name|version|publisher", one a line.
listed_products() {
    local root_key
    for root_key in HKCU HKLM; do
        WINEPREFIX=$msi_prefix wine reg query \
            "$root_key\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall" /s 2>/dev/null
    done | tr -d '\r' | awk '
        /^HKEY_/ { if (name != "") print name "|" version "|" publisher; name = version = publisher = "" }
        $1 == "DisplayName" { $1 = $2 = ""; sub(/^ +/, ""); name = $0 }
        $1 == "DisplayVersion" { version = $3 }
        $1 == "Publisher" { $1 = $2 = ""; sub(/^ +/, ""); publisher = $0 }
        END { if (name != "") print name "|" version "|" publisher }' | grep '^Tellwisp' || true
}
msi_fail() {
    echo "test-windows: $*" >&2
    exit 1
}
msiexec_in_prefix /i "$work/earlier.msi"
[ "$(listed_products)" = 'Tellwisp Sender|1.1.0|Tellwisp' ] ||
    msi_fail "after installing 1.1.0, Apps lists: $(listed_products)"
msiexec_in_prefix /i "$msi"
[ "$(listed_products)" = "Tellwisp Sender|$TELLWISP_PACKAGE_VERSION|Tellwisp" ] ||
    msi_fail "after the upgrade to $TELLWISP_PACKAGE_VERSION, Apps lists: $(listed_products)"

installed=$(find "$msi_prefix/drive_c/users" -type d -path '*/AppData/Local/Programs/Tellwisp Sender')
[ -n "$installed" ] || msi_fail "nothing in the user's AppData/Local/Programs/Tellwisp Sender"
diff <(cd "$unpacked_zip" && find . -type f | LC_ALL=C sort) \
    <(cd "$installed" && find . -type f | LC_ALL=C sort) >&2 ||
    msi_fail "the installed files (>) are not those of the zip (<)"
(cd "$unpacked_zip" && find . -type f -exec cmp {} "$installed/{}" \;) ||
    msi_fail "an installed file differs from the zip's"
shortcut=$(find "$msi_prefix/drive_c/users" -path '*/Start Menu/Programs/Tellwisp Sender.lnk')
[ -n "$shortcut" ] || msi_fail "no Start-menu shortcut 'Tellwisp Sender'"

# No credentials file yet: the installed program asks whether to edit it.
(cd "$installed" && WINEPREFIX=$msi_prefix WINEPATH=$curl_folder wine TellwispSender.exe \
    >"$work/msi-program.log" 2>&1 &)
window=''
for ((i = 0; i < 600; i++)); do
    window=$(xdotool search --name '^Values not set$' 2>/dev/null | head -n1) || true
    [ -n "$window" ] && break
    sleep 0.1
done
WINEPREFIX=$msi_prefix wineserver -k 2>/dev/null || true
if [ -z "$window" ]; then
    cat "$work/msi-program.log" >&2
    msi_fail "the installed program showed no question about its credentials file"
fi

# The user's own credentials file outlives the uninstall; nothing else does.
printf '[Tellwisp Keys]\r\nAppID=msi-check\r\nSecret=msi-check-secret\r\n' \
    >"$installed/TellwispSender.ini"
msiexec_in_prefix /x "$msi"
left=$(cd "$installed" && find . -mindepth 1 | LC_ALL=C sort | tr '\n' ' ')
[ "$left" = './TellwispSender.ini ' ] || msi_fail "after the uninstall the folder holds: $left"
[ ! -e "$shortcut" ] || msi_fail "the Start-menu shortcut is left"
[ -z "$(listed_products)" ] || msi_fail "after the uninstall Apps lists: $(listed_products)"
echo "The installer upgraded 1.1.0, started the program, and uninstalled leaving only the" \
    "user's TellwispSender.ini ($(elapsed))"

# --- The tests ---------------------------------------------------------------------------
export WINEPREFIX=$root/build-windows/wine
new_prefix "$WINEPREFIX"
runtime=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)")
WINEPATH="$curl_folder;$(winepath -w "$qt/bin");$(winepath -w "$runtime")"
WINEPATH+=";$(winepath -w /usr/x86_64-w64-mingw32/lib)"
export WINEPATH

# The test certificate for the service's host (tests/support/README.md); curl under Wine reads
# the copy in this run's folder.
cp tests/support/capture-server.crt "$work/cert.pem"
mkdir "$work/requests"
build/tests/tellwisp-capture-server \
    --cert "$work/cert.pem" --key tests/support/capture-server.key \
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
