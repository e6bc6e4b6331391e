#!/usr/bin/env bash
# Makes the clean root of a Debian release once, and prints the path of its tarball:
#
#   scripts/debian-root.sh bookworm|trixie
#
# The root is the release from Debian's mirror with its updates and security fixes, as the
# users' systems have them, made by mmdebstrap (buildd variant, unshare mode) and kept in the
# cache folder (~/.cache/tellwisp-sender, or $TELLWISP_CACHE_DIR) as deb-root-RELEASE-KEY.tar,
# KEY being a hash of mmdebstrap's version and its arguments; a root of the release with another
# key is removed when the new one is made. sbuild and autopkgtest unpack a fresh copy of it for
# each build and test (scripts/deb.sh); the Windows build and the build-tree tests keep one
# unpacked (scripts/trixie-root.sh).
#
# What the tools need is set up on first use: mmdebstrap, and subordinate user and group ids for
# the user that runs this (in /etc/subuid and /etc/subgid), which the unshare modes map the
# roots' users to. Only the tarball's path goes to standard output.
set -euo pipefail
cd "$(dirname "$0")/.."

release=${1:-}
case $release in
bookworm | trixie) ;;
*)
    echo "usage: scripts/debian-root.sh bookworm|trixie" >&2
    exit 2
    ;;
esac
started=$SECONDS
log() { echo "debian-root.sh $release: $* ($((SECONDS - started)) s)" >&2; }

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "ok installed"; }
missing=()
for package in mmdebstrap uidmap; do
    installed "$package" || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
    export DEBIAN_FRONTEND=noninteractive
    "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 update -q >&2
    "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 install -y -q --no-install-recommends \
        "${missing[@]}" >&2
fi
# The unshare modes map the root's users to a range of this user's subordinate ids.
user=$(id -un)
for file in /etc/subuid /etc/subgid; do
    if ! grep -qs "^$user:" "$file"; then
        # The first range that no other user has.
        start=$(awk -F: 'BEGIN { s = 100000 } $2 + $3 > s { s = $2 + $3 } END { print s }' \
            "$file" 2>/dev/null || echo 100000)
        echo "$user:$start:65536" | "${sudo[@]}" tee -a "$file" >/dev/null
        log "gave $user the ids $start-$((start + 65535)) in $file"
    fi
done

# The root's key: the arguments below and the version of mmdebstrap.
cache=${TELLWISP_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/tellwisp-sender}
mkdir -p "$cache"
cache=$(cd "$cache" && pwd)
mirror=${TELLWISP_DEBIAN_MIRROR:-http://deb.debian.org/debian}
security=${TELLWISP_DEBIAN_SECURITY_MIRROR:-http://deb.debian.org/debian-security}
arch=$(dpkg --print-architecture)
root_arguments=(--variant=buildd --mode=unshare --architectures="$arch" "$release" -
    "deb $mirror $release main"
    "deb $mirror $release-updates main"
    "deb $security $release-security main")
key=$( (
    dpkg-query -W -f='${Version}\n' mmdebstrap
    printf '%s\n' "${root_arguments[@]}"
) | sha256sum | cut -c1-12)
tarball=$cache/deb-root-$release-$key.tar
(
    flock 9
    [ -f "$tarball" ] && exit 0
    log "making the root $tarball"
    mmdebstrap "${root_arguments[@]}" >"$tarball.partial" 2>"$tarball.log" || {
        tail -n 30 "$tarball.log" >&2
        rm -f "$tarball.partial"
        echo "debian-root.sh: mmdebstrap could not make the $release root (log: $tarball.log)" >&2
        exit 1
    }
    mv "$tarball.partial" "$tarball"
    # Roots of this release made with other settings are of no further use.
    for old in "$cache"/deb-root-"$release"-*.tar; do
        [ "$old" = "$tarball" ] || rm -f "$old" "${old%.tar}.tar.log"
    done
    log "made the root"
) 9>"$cache/deb-root-$release.lock"

echo "$tarball"
