#!/usr/bin/env bash
# Builds Tellwisp Sender and its tests for Windows and runs the tests under Wine, on Debian 13
# (elsewhere in the Debian 13 root that scripts/trixie-root.sh makes, whose downloads and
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
#  4. the zip and the installer signed with a throwaway certificate made in the run: every
#     signed file verifies against its CA and is the unsigned file with its signature attached
#     (packaging/windows-check-signed.sh), and the signed zip and installer pass the tests of
#     step 3; a wrong password or a missing file fails the build, saying so without the password;
#  5. every test under Wine, in a private prefix where curl is installed as on Windows, the
#     end-to-end test sending through curl.exe to the local HTTPS capture server; then the
#     program with curl.exe only in System32, only in its installer's folder, and nowhere.
#
# With the publisher's TELLWISP_SIGNING_PKCS12 and TELLWISP_SIGNING_PASSWORD_FILE (and
# TELLWISP_SIGNING_TIMESTAMP_URL; packaging/windows-sign.sh) the release is also signed with
# their certificate into build-windows/signed/ and checked against the unsigned build.
#
# TELLWISP_CACHE_DIR names the cache folder (by default ~/.cache/tellwisp-sender). Arguments
# go to ctest, for example -R Composer to run some tests only; --toolkit alone makes the
# toolkit and curl (step 1) and nothing else.
set -euo pipefail
# The signing files as named from where the script was started.
for setting in TELLWISP_SIGNING_PKCS12 TELLWISP_SIGNING_PASSWORD_FILE; do
    [ -z "${!setting:-}" ] || export "$setting=$(realpath -m -- "${!setting}")"
done
cd "$(dirname "$0")/.."
toolkit_only=0
[ "${1:-}" != --toolkit ] || toolkit_only=1
root=$PWD
# shellcheck source=scripts/lib/xvfb.sh
. scripts/lib/xvfb.sh

# What a run leaves in build-windows/ to look at (patterns: the packages' names hold the version).
results=('TellwispSender-*-win64.zip' 'TellwispSender-*-win64.msi' acceptance-artifacts
    'again-TellwispSender-*-win64.zip' signed)

# The toolkit is built with Debian 13's compilers and host tools, and tested under its Wine.
# shellcheck disable=SC1091 # the system's own description
if [ "$(. /etc/os-release && echo "${ID:-}-${VERSION_ID:-}")" != debian-13 ]; then
    [ "$toolkit_only" -eq 0 ] || exec scripts/trixie-root.sh scripts/test-windows.sh --toolkit
    status=0
    scripts/trixie-root.sh scripts/test-windows.sh "$@" || status=$?
    built=$(scripts/trixie-root.sh --copy-path)/build-windows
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
# The publisher's signing settings (packaging/windows-sign.sh) sign only the release made for
# them at the end; every other package here is unsigned, or signed with the tests' certificate.
publisher_pkcs12=${TELLWISP_SIGNING_PKCS12:-}
publisher_password=${TELLWISP_SIGNING_PASSWORD_FILE:-}
publisher_timestamp=${TELLWISP_SIGNING_TIMESTAMP_URL:-}
unset TELLWISP_SIGNING_PKCS12 TELLWISP_SIGNING_PASSWORD_FILE TELLWISP_SIGNING_TIMESTAMP_URL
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
mounted=''
cleanup() {
    local prefix pid
    for prefix in "${prefixes[@]}"; do
        WINEPREFIX=$prefix wineserver -k 2>/dev/null || true
    done
    [ -z "$mounted" ] || umount "$mounted" 2>/dev/null || true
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

fail() {
    echo "test-windows: $*" >&2
    exit 1
}

# Starts the program in FOLDER of PREFIX with the search path's extra folders WINEPATH and
# waits up to 60 s for a window whose title matches TITLE (a regular expression); the program
# is ended then. False, with the program's output shown, when none came.
#   program_shows PREFIX FOLDER WINEPATH TITLE
program_shows() {
    local prefix=$1 folder=$2 path=$3 title=$4 log=$work/program.log window='' i
    (cd "$folder" && WINEPREFIX=$prefix WINEPATH=$path wine TellwispSender.exe >"$log" 2>&1 &)
    for ((i = 0; i < 600; i++)); do
        window=$(xdotool search --name "$title" 2>/dev/null | head -n1) || true
        [ -n "$window" ] && break
        sleep 0.1
    done
    WINEPREFIX=$prefix wineserver -k 2>/dev/null || true
    [ -n "$window" ] || { cat "$log" >&2; return 1; }
}

# --- A download's zip, unpacked into an empty folder of a fresh prefix -----------------------
# check_zip ZIP LABEL [SHOTS]: its window, the window as designed (screenshots in
# build-windows/acceptance-artifacts, their names starting with SHOTS), its licences, no link
# time. Leaves the unpacked zip in
# $unpacked_zip and the prefix with the program in $zip_prefix, at $unpacked.
wine_fonts=/usr/share/wine/fonts
check_zip() {
    local zip=$1 label=$2 shots=build-windows/acceptance-artifacts/${3:-}window-windows scale built dll
    zip_prefix=$root/build-windows/wine-zip
    new_prefix "$zip_prefix"
    unpacked="$zip_prefix/drive_c/users/Public/Tellwisp Sender"
    mkdir -p "$unpacked"
    rm -rf "$work/zip"
    unzip -q "$zip" -d "$work/zip"
    unpacked_zip=$work/zip/$TELLWISP_PACKAGE_FILE_NAME
    if find "$work/zip" -iname '*.ini' | grep -q .; then
        fail "the $label zip holds a credentials file"
    fi
    cp -R "$unpacked_zip/." "$unpacked/"
    printf '[Tellwisp Keys]\r\nAppID=zip-check\r\nSecret=zip-check-secret\r\n' \
        >"$unpacked/TellwispSender.ini"
    program_shows "$zip_prefix" "$unpacked" "$curl_folder" '^Tellwisp Sender 1\.2$' ||
        fail "the program from the unpacked $label zip showed no window"
    echo "The program from the unpacked $label zip showed its window under Wine ($(elapsed))"

    # The unpacked program on the real windows platform with Wine's Tahoma, at 96 dpi (client
    # area and captions), at 150 % (client area) and with a larger text size, the message font
    # at 15 pixels instead of 11 (client area, 15 / 11 as large).
    for scale in 1 1.5; do
        WINEPREFIX=$zip_prefix WINEPATH=$curl_folder tests/windows/design_window.sh "$unpacked" \
            "$shots-$scale.png" "$wine_fonts" "$scale"
    done
    WINEPREFIX=$zip_prefix WINEPATH=$curl_folder tests/windows/design_window.sh "$unpacked" \
        "$shots-text-15px.png" "$wine_fonts" 1 15
    echo "The $label zip's window measured as designed under Wine ($(elapsed))"

    # The licences travel with the files: every DLL of the zip is named in the third-party
    # notice.
    for required in LICENSE.txt THIRD-PARTY-NOTICES.txt; do
        [ -s "$unpacked_zip/$required" ] || fail "the $label zip holds no $required"
    done
    while read -r dll; do
        grep -qF "  ${dll#./}" "$unpacked_zip/THIRD-PARTY-NOTICES.txt" ||
            fail "THIRD-PARTY-NOTICES.txt does not name ${dll#./}"
    done < <(cd "$unpacked_zip" && find . -iname '*.dll' ! -iname 'TellwispSender*')

    # No link time in what is built here, the program and the toolkit: their PE headers' time
    # stamps read zero. (The MinGW runtime DLLs come as Debian built them, stamped with its
    # fixed time.)
    while IFS= read -r -d '' built; do
        [ "$(pe_time "$built")" = 0 ] ||
            fail "${built#"$unpacked_zip"/} carries a link time: $(pe_time "$built")"
    done < <(find "$unpacked_zip" \( -iname '*.dll' -o -iname '*.exe' \) \
        ! -iname 'libstdc++-6.dll' ! -iname 'libgcc_s_seh-1.dll' ! -iname 'libwinpthread-1.dll' \
        -print0)
}
pe_time() {
    local header
    header=$(od -An -tu4 -j60 -N4 "$1" | tr -d ' ')
    od -An -tu4 -j$((header + 8)) -N4 "$1" | tr -d ' '
}

# --- A download's installer -------------------------------------------------------------------
# check_msi MSI LABEL: installed into a fresh prefix over an earlier version ($work/earlier.msi),
# which it replaces; started; removed. Its files are those of the zip last checked.
msiexec_in_prefix() {
    local status=0
    WINEPREFIX=$msi_prefix wine msiexec "$1" "$(WINEPREFIX=$msi_prefix winepath -w "$2")" /qn \
        >>"$work/msiexec.log" 2>&1 ||
        status=$?
    WINEPREFIX=$msi_prefix wineserver -w
    if [ "$status" -ne 0 ]; then
        cat "$work/msiexec.log" >&2
        fail "msiexec $1 $(basename "$2") ended with $status"
    fi
}
# The products in "Apps": "name|version|publisher|install location", one a line.
listed_products() {
    local root_key
    for root_key in HKCU HKLM; do
        WINEPREFIX=$msi_prefix wine reg query \
            "$root_key\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall" /s 2>/dev/null
    done | tr -d '\r' | awk '
        function put() { if (name != "") print name "|" version "|" publisher "|" location }
        /^HKEY_/ { put(); name = version = publisher = location = "" }
        $1 == "DisplayName" { $1 = $2 = ""; sub(/^ +/, ""); name = $0 }
        $1 == "DisplayVersion" { version = $3 }
        $1 == "Publisher" { $1 = $2 = ""; sub(/^ +/, ""); publisher = $0 }
        $1 == "InstallLocation" { $1 = $2 = ""; sub(/^ +/, ""); location = $0 }
        END { put() }' | grep '^Tellwisp' || true
}
check_msi() {
    local msi=$1 label=$2 installed shortcut left location
    python3 tests/windows/check_msi_folders.py "$msi" ||
        fail "the $label installer leaves folders of the user's profile behind"
    msi_prefix=$root/build-windows/wine-msi
    new_prefix "$msi_prefix"
    msiexec_in_prefix /i "$work/earlier.msi"
    installed=$(find "$msi_prefix/drive_c/users" -type d \
        -path '*/AppData/Local/Programs/Tellwisp Sender')
    [ -n "$installed" ] || fail "nothing in the user's AppData/Local/Programs/Tellwisp Sender"
    location="$(WINEPREFIX=$msi_prefix winepath -w "$installed")\\"
    [ "$(listed_products)" = "Tellwisp Sender|1.1.0|Tellwisp|$location" ] ||
        fail "after installing 1.1.0, Apps lists: $(listed_products)"
    msiexec_in_prefix /i "$msi"
    [ "$(listed_products)" = "Tellwisp Sender|$TELLWISP_PACKAGE_VERSION|Tellwisp|$location" ] ||
        fail "after the upgrade to the $label $TELLWISP_PACKAGE_VERSION, Apps lists: $(listed_products)"

    diff <(cd "$unpacked_zip" && find . -type f | LC_ALL=C sort) \
        <(cd "$installed" && find . -type f | LC_ALL=C sort) >&2 ||
        fail "the installed files (>) are not those of the $label zip (<)"
    (cd "$unpacked_zip" && find . -type f -exec cmp {} "$installed/{}" \;) ||
        fail "an installed file differs from the $label zip's"
    shortcut=$(find "$msi_prefix/drive_c/users" -path '*/Start Menu/Programs/Tellwisp Sender.lnk')
    [ -n "$shortcut" ] || fail "no Start-menu shortcut 'Tellwisp Sender'"

    # No credentials file yet: the installed program asks whether to edit it.
    program_shows "$msi_prefix" "$installed" "$curl_folder" '^Values not set$' ||
        fail "the installed program showed no question about its credentials file"

    # The user's own credentials file outlives the uninstall; nothing else does.
    printf '[Tellwisp Keys]\r\nAppID=msi-check\r\nSecret=msi-check-secret\r\n' \
        >"$installed/TellwispSender.ini"
    msiexec_in_prefix /x "$msi"
    left=$(cd "$installed" && find . -mindepth 1 | LC_ALL=C sort | tr '\n' ' ')
    [ "$left" = './TellwispSender.ini ' ] || fail "after the uninstall the folder holds: $left"
    [ ! -e "$shortcut" ] || fail "the Start-menu shortcut is left"
    [ -z "$(listed_products)" ] || fail "after the uninstall Apps lists: $(listed_products)"
    echo "The $label installer upgraded 1.1.0 (Apps showing where it is), started the program," \
        "and uninstalled leaving only the user's TellwispSender.ini ($(elapsed))"
}

# --- The unsigned download ---------------------------------------------------------------------
check_zip "$zip" unsigned

# --- Reproducible -----------------------------------------------------------------------------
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

earlier_msi() {
    env -u TELLWISP_SIGNING_PKCS12 -u TELLWISP_SIGNING_PASSWORD_FILE \
        packaging/windows-msi.sh "$zip" "$work/earlier.msi" 1.1.0
}
earlier_msi
check_msi "$msi" unsigned

# --- Signing, with a throwaway certificate ------------------------------------------------------
# A certificate authority and a code-signing certificate it issues, made for this run, and the
# key's password in a file of this run's, which osslsigncode reads. The zip's program, DLLs and
# plugins are signed as CPack stages them, then the installer made from that zip.
signing=$work/signing
mkdir -p "$signing"
cat >"$signing/extensions.cnf" <<'EOF'
[signer]
basicConstraints = critical, CA:FALSE
keyUsage = critical, digitalSignature
extendedKeyUsage = codeSigning
subjectKeyIdentifier = hash
authorityKeyIdentifier = keyid
EOF
printf 'throwaway-%s\n' "$(openssl rand -hex 12)" >"$signing/password"
printf 'wrong-%s\n' "$(openssl rand -hex 12)" >"$signing/wrong-password"
(
    cd "$signing"
    openssl req -x509 -newkey rsa:2048 -noenc -keyout ca.key -out ca.crt -days 2 \
        -subj '/CN=Tellwisp Sender test CA' -addext 'basicConstraints=critical,CA:TRUE' \
        -addext 'keyUsage=critical,keyCertSign,cRLSign'
    openssl req -newkey rsa:2048 -noenc -keyout signer.key -out signer.csr \
        -subj '/CN=Tellwisp Sender test signer'
    openssl x509 -req -in signer.csr -CA ca.crt -CAkey ca.key -CAcreateserial -days 2 \
        -extfile extensions.cnf -extensions signer -out signer.crt
    openssl pkcs12 -export -inkey signer.key -in signer.crt -certfile ca.crt -out signer.p12 \
        -passout file:password
) >"$signing/openssl.log" 2>&1 || { cat "$signing/openssl.log" >&2; fail "no test certificate"; }

# cpack of the build with these signing settings, into FOLDER; its output in FOLDER.log.
#   signed_cpack FOLDER PKCS12 PASSWORD_FILE
signed_cpack() {
    (cd build-windows && TELLWISP_SIGNING_PKCS12=$2 TELLWISP_SIGNING_PASSWORD_FILE=$3 \
        cpack -G ZIP -B "$1") >"$1.log" 2>&1
}
# A wrong password or a missing file fails the build, saying why, and without the password.
#   signing_fails WHAT PKCS12 PASSWORD_FILE WORDS
signing_fails() {
    local folder=$signing/failed
    rm -rf "$folder"
    ! signed_cpack "$folder" "$2" "$3" || fail "the zip was made with $1"
    grep -qF "$4" "$folder.log" ||
        { cat "$folder.log" >&2; fail "with $1 the build failed without saying '$4'"; }
    ! grep -qF -f "$signing/password" -f "$signing/wrong-password" "$folder.log" ||
        fail "with $1 the build's message shows the password"
    [ ! -e "$folder/$TELLWISP_PACKAGE_FILE_NAME.zip" ] || fail "with $1 a zip was made all the same"
}
signing_fails 'a wrong password' "$signing/signer.p12" "$signing/wrong-password" \
    'a wrong password'
signing_fails 'no certificate file' "$signing/missing.p12" "$signing/password" \
    'no certificate to sign with: TELLWISP_SIGNING_PKCS12 names'
signing_fails 'no password file' "$signing/signer.p12" "$signing/missing-password" \
    'no password to sign with: TELLWISP_SIGNING_PASSWORD_FILE names'
echo "A wrong password, a missing certificate and a missing password file each failed the" \
    "build, saying so ($(elapsed))"

signed=$work/test-signed
signed_cpack "$signed" "$signing/signer.p12" "$signing/password" ||
    { cat "$signed.log" >&2; fail "signing with the test certificate failed"; }
signed_zip=$signed/$TELLWISP_PACKAGE_FILE_NAME.zip
signed_msi=$signed/$TELLWISP_PACKAGE_FILE_NAME.msi
TELLWISP_SIGNING_PKCS12=$signing/signer.p12 TELLWISP_SIGNING_PASSWORD_FILE=$signing/password \
    packaging/windows-msi.sh "$signed_zip" "$signed_msi" "$TELLWISP_PACKAGE_VERSION"
# Every program, DLL and plugin, and the installer, verify against the test CA, and each is the
# unsigned build's file with its signature attached.
packaging/windows-check-signed.sh --ca "$signing/ca.crt" "$signed_zip" "$zip" "$signed_msi"
# The password is in nothing the build wrote.
unzip -q "$signed_zip" -d "$work/signed-files"
if grep -rlF -f "$signing/password" "$signed" "$signed.log" "$signing"/failed.log \
    "$work/signed-files" "$signed_msi" build-windows/CMakeCache.txt >&2; then
    fail "the password was left in the files above"
fi
echo "Signed with a throwaway certificate: the zip's program, DLLs and plugins and the installer" \
    "verify against its CA, each the unsigned file with only its signature ($(elapsed))"

# The signed download passes the same tests.
check_zip "$signed_zip" signed signed-
check_msi "$signed_msi" signed

# --- The publisher's signature ----------------------------------------------------------------
# With the publisher's certificate the release is signed with it too, into build-windows/signed/,
# and checked as a user checks it.
if [ -n "$publisher_pkcs12$publisher_password" ]; then
    rm -rf build-windows/signed
    (
        cd build-windows &&
            TELLWISP_SIGNING_PKCS12=$publisher_pkcs12 TELLWISP_SIGNING_PASSWORD_FILE=$publisher_password \
                TELLWISP_SIGNING_TIMESTAMP_URL=$publisher_timestamp cpack -G ZIP -B "$root/build-windows/signed"
    ) >"$work/publisher.log" 2>&1 ||
        { cat "$work/publisher.log" >&2; fail "signing with the publisher's certificate failed"; }
    rm -rf build-windows/signed/_CPack_Packages
    TELLWISP_SIGNING_PKCS12=$publisher_pkcs12 TELLWISP_SIGNING_PASSWORD_FILE=$publisher_password \
        TELLWISP_SIGNING_TIMESTAMP_URL=$publisher_timestamp packaging/windows-msi.sh \
        "build-windows/signed/$TELLWISP_PACKAGE_FILE_NAME.zip" \
        "build-windows/signed/$TELLWISP_PACKAGE_FILE_NAME.msi" "$TELLWISP_PACKAGE_VERSION"
    # Verified against the system's certificate authorities and those that came with the
    # certificate (openssl reads the password from its file, as osslsigncode does).
    authorities=$work/publisher-authorities.pem
    cat /etc/ssl/certs/ca-certificates.crt >"$authorities" 2>/dev/null || true
    for legacy in '' -legacy; do
        # shellcheck disable=SC2086 # no option, or the one
        openssl pkcs12 $legacy -in "$publisher_pkcs12" -passin "file:$publisher_password" \
            -nokeys -cacerts 2>/dev/null >>"$authorities" && break
    done
    packaging/windows-check-signed.sh --ca "$authorities" \
        "build-windows/signed/$TELLWISP_PACKAGE_FILE_NAME.zip" "$zip" \
        "build-windows/signed/$TELLWISP_PACKAGE_FILE_NAME.msi"
    echo "Signed the release with the publisher's certificate: build-windows/signed/ ($(elapsed))"
fi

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
status=0
ctest --test-dir build-windows --output-on-failure -j2 --timeout 600 "$@" || status=$?

# --- curl where today's Windows has it --------------------------------------------------------
# The zip's program: with curl.exe only in System32 (on the search path) the window opens; with
# it only in the installer's folder, off the search path, too; with neither, the box.
zip_curl_folder="$zip_prefix/drive_c/Program Files (x86)/cURL"
rm -rf "$zip_curl_folder"
cp "$curl_dir/curl.exe" "$zip_prefix/drive_c/windows/system32/"
program_shows "$zip_prefix" "$unpacked" '' '^Tellwisp Sender 1\.2$' ||
    fail "with curl.exe only in System32 the program showed no window"
rm "$zip_prefix/drive_c/windows/system32/curl.exe"
program_shows "$zip_prefix" "$unpacked" '' '^cURL not installed$' ||
    fail "with no curl.exe anywhere the program did not say that curl is missing"
mkdir -p "$zip_curl_folder"
cp "$curl_dir/curl.exe" "$zip_curl_folder/"
program_shows "$zip_prefix" "$unpacked" '' '^Tellwisp Sender 1\.2$' ||
    fail "with curl.exe only in its installer's folder the program showed no window"
# A push goes out through each: the end-to-end test's quick double send, in the tests' prefix.
test_curl_folder="$WINEPREFIX/drive_c/Program Files (x86)/cURL"
libraries=${WINEPATH#"$curl_folder;"}
send_through() {
    local where=$1 log=$work/send-through.log
    WINEPATH=$libraries scripts/windows/run-under-wine.sh \
        build-windows/tests/SendPushEndToEndTest.exe sendTwiceQuickly >"$log" 2>&1 || true
    grep -q '^PASS   : .*SendPushEndToEndTest::sendTwiceQuickly()' "$log" ||
        { cat "$log" >&2; fail "no push went out through curl.exe $where"; }
}
rm -rf "$test_curl_folder"
cp "$curl_dir/curl.exe" "$WINEPREFIX/drive_c/windows/system32/"
send_through 'only in System32'
rm "$WINEPREFIX/drive_c/windows/system32/curl.exe"
mkdir -p "$test_curl_folder"
cp "$curl_dir/curl.exe" "$test_curl_folder/"
send_through "only in its installer's folder, off the search path"
echo "With curl.exe only in System32 or only in its installer's folder the window opened and" \
    "pushes went out through it; with neither, the box ($(elapsed))"

# --- A portable folder the user cannot write ----------------------------------------------------
# The zip unpacked under Program Files, read-only (a read-only mount: root could write anything
# else): Yes to the question makes the template in %APPDATA%\Tellwisp Sender and opens it in
# Notepad; filled in there, it is what the next start reads.
read_only="$zip_prefix/drive_c/Program Files/Tellwisp Sender"
mkdir -p "$read_only"
cp -R "$unpacked_zip/." "$read_only/"
mount --bind -o ro "$read_only" "$read_only" || fail "could not make $read_only read-only"
mounted=$read_only
(cd "$read_only" && WINEPREFIX=$zip_prefix WINEPATH=$curl_folder wine TellwispSender.exe \
    >"$work/read-only.log" 2>&1 &)
question=''
for ((i = 0; i < 600; i++)); do
    question=$(xdotool search --name '^Values not set$' 2>/dev/null | head -n1) || true
    [ -n "$question" ] && break
    sleep 0.1
done
[ -n "$question" ] || { cat "$work/read-only.log" >&2; fail "no question from the read-only folder"; }
xdotool windowfocus --sync "$question" key Return # Yes, the box's default button
user_file='' editor=''
for ((i = 0; i < 300; i++)); do
    user_file=$(find "$zip_prefix/drive_c/users" \
        -path '*/AppData/Roaming/Tellwisp Sender/TellwispSender.ini' 2>/dev/null | head -n1)
    editor=$(xdotool search --name 'TellwispSender' 2>/dev/null | head -n1) || true
    [ -n "$user_file" ] && [ -n "$editor" ] && break
    sleep 0.1
done
WINEPREFIX=$zip_prefix wineserver -k 2>/dev/null || true
[ -n "$user_file" ] || fail "Yes made no TellwispSender.ini in the user's %APPDATA%"
[ -n "$editor" ] || fail "Yes opened no editor on the file made in %APPDATA%"
cmp -s "$user_file" <(printf '[Tellwisp Keys]\r\nAppID=0\r\nSecret=0\r\n') ||
    fail "the file made in %APPDATA% is not the template: $(od -c "$user_file")"
printf '[Tellwisp Keys]\r\nAppID=ro-check\r\nSecret=ro-check-secret\r\n' >"$user_file"
program_shows "$zip_prefix" "$read_only" "$curl_folder" '^Tellwisp Sender 1\.2$' ||
    fail "the read-only folder's program did not read the file filled in in %APPDATA%"
umount "$read_only"
mounted=''
echo "Unpacked where it cannot write, the program made its credentials file in %APPDATA%," \
    "opened it in Notepad, and read it there at the next start ($(elapsed))"
exit "$status"
