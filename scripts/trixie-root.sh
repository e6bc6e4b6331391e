#!/usr/bin/env bash
# Runs a command of the project inside a Debian 13 ("trixie") root: the clean root that
# scripts/debian-root.sh makes with mmdebstrap for the package's builds, unpacked once into the
# cache folder (~/.cache/tellwisp-sender, or $TELLWISP_CACHE_DIR) beside its tarball and kept
# there, so that what is installed in it stays (the Windows build's packages). It is entered
# with unshare and chroot.
#
#   scripts/trixie-root.sh COMMAND [ARGUMENT...]
#   scripts/trixie-root.sh --copy-path   # where this checkout's copy is, seen from here
#
# The command runs as root, in a copy of the project's files (those git tracks, and new ones it
# does not ignore) at /work/NAME inside the root, NAME being this checkout's folder name, so that
# checkouts of other names can use one root side by side; the copy's build folders stay there
# between runs. TELLWISP_ROOT_COPY names the copy instead, for a second command of the same
# checkout that runs beside the first. The copy is a git repository of its own, holding the files
# as they are in one commit made at the time of this checkout's last one, since some tests take
# the list of files and their times from git. The cache folder is there too, at the same place,
# so that what is built once inside the root (the Windows toolkit) is kept beside the root. The
# mounts live in a mount namespace of their own, which ends with the command: nothing stays
# mounted, whether the command passes or fails. /tmp is this system's own, so that X displays are
# taken in turns with what runs outside the root (both share one network namespace, where X
# servers listen).
set -euo pipefail
cd "$(dirname "$0")/.."
[ $# -gt 0 ] || {
    echo "usage: scripts/trixie-root.sh COMMAND [ARGUMENT...] | --copy-path" >&2
    exit 2
}

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
cache=${TELLWISP_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/tellwisp-sender}
mkdir -p "$cache"
cache=$(cd "$cache" && pwd)
copy=/work/${TELLWISP_ROOT_COPY:-$(basename "$PWD")}
tarball=$(scripts/debian-root.sh trixie)
name=$(basename "$tarball" .tar)
root=$cache/${name/deb-root-/unpacked-root-}
if [ "$1" = --copy-path ]; then
    echo "$root$copy"
    exit 0
fi

# One unpacker at a time; a root that exists is whole. Roots of older tarballs go.
(
    flock 9
    [ -d "$root" ] && exit 0
    echo "trixie-root: unpacking $tarball"
    "${sudo[@]}" rm -rf "$root.new"
    "${sudo[@]}" mkdir "$root.new"
    "${sudo[@]}" tar --numeric-owner -xpf "$tarball" -C "$root.new"
    # Packages installed later start no services.
    printf '#!/bin/sh\nexit 101\n' | "${sudo[@]}" tee "$root.new/usr/sbin/policy-rc.d" >/dev/null
    "${sudo[@]}" chmod 755 "$root.new/usr/sbin/policy-rc.d"
    "${sudo[@]}" mv "$root.new" "$root"
    for old in "$cache"/unpacked-root-trixie-*; do
        [ "$old" = "$root" ] || [ ! -d "$old" ] || "${sudo[@]}" rm -rf "$old"
    done
) 9>"$cache/unpacked-root-trixie.lock"

# The project's files, copied fresh; the copy's build folders are kept.
"${sudo[@]}" mkdir -p "$root$copy"
"${sudo[@]}" find "$root$copy" -mindepth 1 -maxdepth 1 ! -name 'build*' -exec rm -rf {} +
git ls-files -z --cached --others --exclude-standard |
    xargs -0 sh -c 'for f; do [ -e "$f" ] && printf "%s\0" "$f"; done' sh |
    tar --null -T - -cf - | "${sudo[@]}" tar -xf - -C "$root$copy"
stamp=$(git log -1 --format=%ct 2>/dev/null || date +%s)
"${sudo[@]}" env GIT_AUTHOR_DATE="@$stamp" GIT_COMMITTER_DATE="@$stamp" sh -ec '
    cd "$1"
    git init -q
    git add -A
    git -c user.name=copy -c user.email=copy@localhost commit -q -m "this checkout as it is"
' sh "$root$copy"
"${sudo[@]}" cp /etc/resolv.conf "$root/etc/resolv.conf"
"${sudo[@]}" mkdir -p "$root$cache"

# shellcheck disable=SC2016 # expanded inside the namespace
"${sudo[@]}" unshare --mount --propagation private -- sh -ec '
    root=$1 cache=$2 copy=$3
    shift 3
    mount -t proc proc "$root/proc"
    mount --rbind /sys "$root/sys"
    mount --rbind /dev "$root/dev"
    mount --bind /tmp "$root/tmp"
    mount -t tmpfs -o mode=755 tmpfs "$root/run"
    mount --bind "$cache" "$root$cache"
    # The signing files of a publisher (packaging/windows-sign.sh), read-only in /run, which
    # ends with the namespace: nothing of them is copied. A name that is no file goes as it is.
    pkcs12=${TELLWISP_SIGNING_PKCS12:-} password=${TELLWISP_SIGNING_PASSWORD_FILE:-}
    mkdir -m 700 "$root/run/tellwisp-signing"
    if [ -f "$pkcs12" ]; then
        touch "$root/run/tellwisp-signing/certificate.p12"
        mount --bind -o ro "$pkcs12" "$root/run/tellwisp-signing/certificate.p12"
        pkcs12=/run/tellwisp-signing/certificate.p12
    fi
    if [ -f "$password" ]; then
        touch "$root/run/tellwisp-signing/password"
        mount --bind -o ro "$password" "$root/run/tellwisp-signing/password"
        password=/run/tellwisp-signing/password
    fi
    exec chroot "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM="${TERM:-dumb}" \
        PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        TELLWISP_CACHE_DIR="$cache" ${CI:+CI=$CI} ${CCACHE_DIR:+CCACHE_DIR=$CCACHE_DIR} \
        ${CCACHE_MAXSIZE:+CCACHE_MAXSIZE=$CCACHE_MAXSIZE} \
        ${CCACHE_BASEDIR:+CCACHE_BASEDIR=$copy} ${CCACHE_NOHASHDIR:+CCACHE_NOHASHDIR=1} \
        ${CMAKE_C_COMPILER_LAUNCHER:+CMAKE_C_COMPILER_LAUNCHER=$CMAKE_C_COMPILER_LAUNCHER} \
        ${CMAKE_CXX_COMPILER_LAUNCHER:+CMAKE_CXX_COMPILER_LAUNCHER=$CMAKE_CXX_COMPILER_LAUNCHER} \
        ${pkcs12:+TELLWISP_SIGNING_PKCS12=$pkcs12} \
        ${password:+TELLWISP_SIGNING_PASSWORD_FILE=$password} \
        ${TELLWISP_SIGNING_TIMESTAMP_URL:+TELLWISP_SIGNING_TIMESTAMP_URL=$TELLWISP_SIGNING_TIMESTAMP_URL} \
        sh -c "cd \"\$0\" && exec \"\$@\"" "$copy" "$@"
' sh "$root" "$cache" "$copy" "$@"
