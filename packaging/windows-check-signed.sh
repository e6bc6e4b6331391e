#!/usr/bin/env bash
# Checks a signed Windows download against the same commit's unsigned build: that the signed
# files are the reproducible build's files with a signature attached and nothing else, and that
# every signature verifies (osslsigncode, Debian package osslsigncode).
#
#   windows-check-signed.sh [--ca CAFILE] SIGNED.zip UNSIGNED.zip [SIGNED.msi]
#
# UNSIGNED.zip is the zip built from the release's commit without a certificate (it comes out
# the same wherever it is built). Both zips must hold the same files. Each program and DLL of
# SIGNED.zip must be signed, and its signature (osslsigncode extract-signature) attached to the
# unsigned one (attach-signature) must give it byte for byte; every other file must be the
# same. SIGNED.msi must be the installer that packaging/windows-msi.sh makes from SIGNED.zip,
# with its signature attached. Every signature must verify against CAFILE (PEM), by default
# the system's certificate authorities. Prints each signed file.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
ca=()
if [ "${1:-}" = --ca ]; then
    ca=(-CAfile "$(realpath "$2")")
    shift 2
fi
[ $# -ge 2 ] || {
    echo "usage: windows-check-signed.sh [--ca CAFILE] SIGNED.zip UNSIGNED.zip [SIGNED.msi]" >&2
    exit 2
}
signed_zip=$(realpath "$1")
unsigned_zip=$(realpath "$2")
signed_msi=${3:+$(realpath "$3")}
fail() {
    echo "windows-check-signed: $*" >&2
    exit 1
}
command -v osslsigncode >/dev/null || fail "osslsigncode is missing"

work=$(mktemp -d "${TMPDIR:-/tmp}/tellwisp-check-signed.XXXXXX")
trap 'rm -rf "$work"' EXIT
unzip -q "$signed_zip" -d "$work/signed"
unzip -q "$unsigned_zip" -d "$work/unsigned"
diff <(cd "$work/unsigned" && find . -type f | LC_ALL=C sort) \
    <(cd "$work/signed" && find . -type f | LC_ALL=C sort) >&2 ||
    fail "the signed zip's files (>) are not the unsigned zip's (<)"

# The signature of SIGNED, attached to UNSIGNED, must give SIGNED; and it must verify.
# attach-signature's own status tells whether it could verify the chain, which verify checks.
attached_is_signed() {
    local signed=$1 unsigned=$2 name=$3
    rm -f "$work/signature" "$work/attached"
    osslsigncode extract-signature -in "$signed" -out "$work/signature" >"$work/log" 2>&1 ||
        fail "$name carries no signature"
    osslsigncode attach-signature -sigin "$work/signature" -in "$unsigned" -out "$work/attached" \
        >"$work/log" 2>&1 || true
    [ -f "$work/attached" ] || { cat "$work/log" >&2; fail "$name: its signature could not be attached to the unsigned file"; }
    cmp -s "$work/attached" "$signed" ||
        fail "$name is not the unsigned build's file with its signature attached"
    osslsigncode verify "${ca[@]}" -in "$signed" >"$work/log" 2>&1 ||
        { cat "$work/log" >&2; fail "$name: its signature does not verify"; }
    echo "signed, verified, the unsigned file with its signature: $name"
}

while IFS= read -r -d '' file; do
    name=${file#./}
    case ${name,,} in
    *.exe | *.dll) attached_is_signed "$work/signed/$name" "$work/unsigned/$name" "$name" ;;
    *) cmp -s "$work/signed/$name" "$work/unsigned/$name" || fail "$name differs" ;;
    esac
done < <(cd "$work/signed" && find . -type f -print0 | LC_ALL=C sort -z)

if [ -n "$signed_msi" ]; then
    top=("$work"/signed/*)
    version=$(basename "${top[0]}" | sed -n 's/^TellwispSender-\([0-9.]*\)-win64$/\1/p')
    [ -n "$version" ] || fail "the signed zip's folder names no version"
    env -u TELLWISP_SIGNING_PKCS12 -u TELLWISP_SIGNING_PASSWORD_FILE \
        "$here/windows-msi.sh" "$signed_zip" "$work/unsigned.msi" "$version"
    attached_is_signed "$signed_msi" "$work/unsigned.msi" "$(basename "$signed_msi")"
fi
