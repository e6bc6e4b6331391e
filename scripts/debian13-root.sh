#!/usr/bin/env bash
# Runs a command of the project inside a Debian 13 ("trixie") root, made once with debootstrap
# from the Debian mirror apt already uses, and kept in the cache folder (~/.cache/tellwisp-sender,
# or $TELLWISP_CACHE_DIR), keyed by this script like the Windows toolkit.
#
#   scripts/debian13-root.sh COMMAND [ARGUMENT...]
#
# The command runs as root, in a copy of the project's files (those git tracks, and new ones it
# does not ignore) at /work/tellwisp-sender inside the root; the copy's build folders stay there
# between runs. The cache folder is there too, at the same place, so that what is built once
# inside the root (the Windows toolkit) is kept beside the root. The mounts live in a mount
# namespace of their own, which ends with the command: nothing stays mounted, whether the
# command passes or fails.
set -euo pipefail
cd "$(dirname "$0")/.."
[ $# -gt 0 ] || {
    echo "usage: scripts/debian13-root.sh COMMAND [ARGUMENT...]" >&2
    exit 2
}

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "ok installed"; }
if ! installed debootstrap; then
    export DEBIAN_FRONTEND=noninteractive
    "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 update -q
    "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 install -y -q --no-install-recommends \
        debootstrap
fi

cache=${TELLWISP_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/tellwisp-sender}
mkdir -p "$cache"
cache=$(cd "$cache" && pwd)
root=$cache/debian13-root-$(sha256sum "$0" | cut -c1-12)

# The mirror this machine's apt uses for Debian itself.
mirror=${TELLWISP_DEBIAN_MIRROR:-}
if [ -z "$mirror" ]; then
    mirror=$(sed -n 's/^URIs: *\(.*\/debian\/\?\)$/\1/p' /etc/apt/sources.list.d/*.sources \
        2>/dev/null | head -n1)
fi
if [ -z "$mirror" ]; then
    mirror=$(sed -n 's/^deb \+\(http[^ ]*\/debian\/\?\) .*/\1/p' /etc/apt/sources.list \
        2>/dev/null | head -n1)
fi
mirror=${mirror:-http://deb.debian.org/debian}
security=${mirror%/debian*}/debian-security

# Made into a temporary folder and renamed when complete, so that a root that exists is whole;
# one maker at a time.
(
    flock 9
    [ -d "$root" ] && exit 0
    echo "debian13-root: making $root from $mirror"
    begin=$SECONDS
    "${sudo[@]}" rm -rf "$root.new"
    "${sudo[@]}" debootstrap --variant=minbase trixie "$root.new" "$mirror" \
        >"$root.log" 2>&1 || {
        tail -n 30 "$root.log" >&2
        echo "debian13-root: debootstrap failed (log: $root.log)" >&2
        exit 1
    }
    # The release with its updates and security fixes, and the source packages beside them.
    "${sudo[@]}" rm -f "$root.new/etc/apt/sources.list"
    "${sudo[@]}" tee "$root.new/etc/apt/sources.list.d/debian.sources" >/dev/null <<EOF
Types: deb deb-src
URIs: $mirror
Suites: trixie trixie-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb deb-src
URIs: $security
Suites: trixie-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
    # Packages installed in the root start no services of theirs.
    printf '#!/bin/sh\nexit 101\n' | "${sudo[@]}" tee "$root.new/usr/sbin/policy-rc.d" >/dev/null
    "${sudo[@]}" chmod 755 "$root.new/usr/sbin/policy-rc.d"
    "${sudo[@]}" mv "$root.new" "$root"
    echo "debian13-root: made in $((SECONDS - begin)) s"
) 9>"$root.lock"

# The project's files, copied fresh; the copy's build folders are kept.
copy=$root/work/tellwisp-sender
"${sudo[@]}" mkdir -p "$copy"
"${sudo[@]}" find "$copy" -mindepth 1 -maxdepth 1 ! -name 'build*' -exec rm -rf {} +
git ls-files -z --cached --others --exclude-standard |
    xargs -0 sh -c 'for f; do [ -e "$f" ] && printf "%s\0" "$f"; done' sh |
    tar --null -T - -cf - | "${sudo[@]}" tar -xf - -C "$copy"
"${sudo[@]}" cp /etc/resolv.conf "$root/etc/resolv.conf"
"${sudo[@]}" mkdir -p "$root$cache"

# shellcheck disable=SC2016 # expanded inside the namespace
"${sudo[@]}" unshare --mount --propagation private -- sh -ec '
    root=$1 cache=$2
    shift 2
    mount -t proc proc "$root/proc"
    mount --rbind /sys "$root/sys"
    mount --rbind /dev "$root/dev"
    mount -t tmpfs -o mode=1777 tmpfs "$root/tmp"
    mount -t tmpfs -o mode=755 tmpfs "$root/run"
    mount --bind "$cache" "$root$cache"
    exec chroot "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM="${TERM:-dumb}" \
        PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        TELLWISP_CACHE_DIR="$cache" ${CI:+CI=$CI} \
        sh -c "cd /work/tellwisp-sender && exec \"\$@\"" sh "$@"
' sh "$root" "$cache" "$@"
