#!/usr/bin/env bash
# Builds the Windows installer from the portable zip, so that both carry the same files:
# unpacks the zip and hands its folder to wixl (Debian packages wixl, msitools and faketime)
# with packaging/TellwispSender.wxs.
#
#   windows-msi.sh ZIP MSI VERSION
#
# VERSION (a.b.c) is the build's, TELLWISP_PACKAGE_VERSION in its packaging/package.env (or an
# earlier one, to test an upgrade). The product code follows from the version and the package
# code from the version and the zip's contents, so that the same zip gives the same installer;
# its own time is the zip's. With the publisher's certificate (TELLWISP_SIGNING_PKCS12 and
# TELLWISP_SIGNING_PASSWORD_FILE, see windows-sign.sh) the installer is signed last.
set -euo pipefail
zip=$(realpath "$1")
msi=$2
version=${3:-}
here=$(cd "$(dirname "$0")" && pwd)
wxs=$here/TellwispSender.wxs
icon=$here/../resources/icons/tellwisp-sender.ico

fail() {
    echo "windows-msi: $*" >&2
    exit 1
}
[[ $version =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "no version a.b.c given"
for tool in wixl msibuild faketime unzip python3; do
    command -v "$tool" >/dev/null || fail "$tool is missing (scripts/windows/install-deps.sh)"
done

work=$(mktemp -d "${TMPDIR:-/tmp}/tellwisp-msi.XXXXXX")
trap 'rm -rf "$work"' EXIT
unzip -q "$zip" -d "$work/zip"
top=("$work"/zip/*)
[[ ${#top[@]} -eq 1 && -d ${top[0]} ]] || fail "the zip does not hold one folder"
files=${top[0]}

# Every file of the zip is installed, and nothing else: the two lists must agree.
zip_files=$(cd "$files" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
wxs_files=$(sed -n 's|.*Source="$(var.SourceDir)/\([^"]*\)".*|\1|p' "$wxs" | LC_ALL=C sort)
if [[ $zip_files != "$wxs_files" ]]; then
    diff <(echo "$wxs_files") <(echo "$zip_files") >&2 || true
    fail "the files of $wxs (<) and of the zip (>) differ"
fi

# Name-based GUIDs (RFC 4122, version 5): the same inputs give the same codes.
guid() {
    python3 -c 'import sys, uuid; print(str(uuid.uuid5(uuid.NAMESPACE_URL, sys.argv[1])).upper())' "$1"
}
product_code=$(guid "https://www.tellwisp.com/sender/windows/product/$version")
package_code=$(guid "https://www.tellwisp.com/sender/windows/package/$version/$(sha256sum <"$zip" | cut -c1-64)")

# wixl takes the files' paths relative to its folder. It stamps the installer with the time of
# its run, which here stands still at the zip's time; its random package code is replaced.
cp "$wxs" "$work/TellwispSender.wxs"
cp "$icon" "$work/TellwispSender.ico"
zip_time=$(TZ=UTC date -d "@$(stat -c %Y "$files/TellwispSender.exe")" '+%Y-%m-%d %H:%M:%S')
(
    cd "$work"
    TZ=UTC FAKETIME_DONT_FAKE_MONOTONIC=1 faketime -f "$zip_time" \
        wixl --arch x64 -o product.msi -D Version="$version" -D ProductCode="$product_code" \
        -D SourceDir="zip/$(basename "$files")" -D Icon=TellwispSender.ico TellwispSender.wxs
    msibuild product.msi -s "Tellwisp Sender $version" Tellwisp "x64;1033" "{$package_code}"
)
"$here/windows-sign.sh" "$work/product.msi" >/dev/null
mv "$work/product.msi" "$msi"
