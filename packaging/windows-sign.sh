#!/usr/bin/env bash
# Signs Windows files in place with Authenticode, when the release's publisher gives a
# certificate (osslsigncode, Debian package osslsigncode): SHA-256, with the program's name and
# web site in the signature, and a time stamp where a time-stamp authority is named.
#
#   windows-sign.sh FILE...
#
#   TELLWISP_SIGNING_PKCS12         the PKCS#12 file holding the certificate and its key
#   TELLWISP_SIGNING_PASSWORD_FILE  a file holding that file's password
#   TELLWISP_SIGNING_TIMESTAMP_URL  an RFC 3161 time-stamp authority (optional)
#
# Without the first two nothing is signed. osslsigncode reads the password from its file
# itself: it is never on a command line or in the environment, and nothing here writes it.
# Each signed file keeps its time and mode, and differs from the unsigned one only by the
# signature (osslsigncode extract-signature and attach-signature show it).
set -euo pipefail
pkcs12=${TELLWISP_SIGNING_PKCS12:-}
password=${TELLWISP_SIGNING_PASSWORD_FILE:-}

fail() {
    echo "windows-sign: $*" >&2
    exit 1
}
[ -n "$pkcs12" ] || [ -n "$password" ] || exit 0
[ -n "$pkcs12" ] ||
    fail "TELLWISP_SIGNING_PASSWORD_FILE is set but TELLWISP_SIGNING_PKCS12 is not: signing needs both"
[ -n "$password" ] ||
    fail "TELLWISP_SIGNING_PKCS12 is set but TELLWISP_SIGNING_PASSWORD_FILE is not: signing needs both"
{ [ -f "$pkcs12" ] && [ -r "$pkcs12" ]; } ||
    fail "no certificate to sign with: TELLWISP_SIGNING_PKCS12 names $pkcs12, which is not a file that can be read"
{ [ -f "$password" ] && [ -r "$password" ]; } ||
    fail "no password to sign with: TELLWISP_SIGNING_PASSWORD_FILE names $password, which is not a file that can be read"
command -v osslsigncode >/dev/null || fail "osslsigncode is missing (scripts/windows/install-deps.sh)"
timestamp=()
[ -z "${TELLWISP_SIGNING_TIMESTAMP_URL:-}" ] || timestamp=(-ts "$TELLWISP_SIGNING_TIMESTAMP_URL")

work=$(mktemp -d "${TMPDIR:-/tmp}/tellwisp-sign.XXXXXX")
trap 'rm -rf "$work"' EXIT
for file in "$@"; do
    if ! osslsigncode sign -pkcs12 "$pkcs12" -readpass "$password" -h sha256 \
        -n "Tellwisp Sender" -i https://www.tellwisp.com "${timestamp[@]}" \
        -in "$file" -out "$work/signed" >"$work/log" 2>&1; then
        # osslsigncode does not print the password; were it ever to, its words stay unshown.
        if grep -qF -f "$password" "$work/log"; then
            echo "windows-sign: (osslsigncode's messages are not shown: they hold the password)" >&2
        else
            sed 's/^/  osslsigncode: /' "$work/log" >&2
        fi
        fail "signing $(basename "$file") with $pkcs12 failed: a wrong password, or not a PKCS#12 file with a code-signing certificate and its key?"
    fi
    touch -r "$file" "$work/signed"
    chmod --reference="$file" "$work/signed"
    mv -f "$work/signed" "$file"
    echo "windows-sign: signed $(basename "$file")"
done
