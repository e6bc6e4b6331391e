#!/usr/bin/env bash
# Checks with reprotest that the source package scripts/deb.sh made for RELEASE builds the same
# .deb files however the build's surroundings vary: reprotest builds it twice, the second time
# in another folder, at another time (faketime), under another user and group, umask, locale,
# time zone, host and domain name, home folder, search path, kernel name, number of CPUs and
# address layout, and compares the packages (diffoscope's report on a difference). The build
# and reprotest run in a fresh root of the release that mmdebstrap makes (unshare mode), where
# the build's user may be added; the build's tests, which the package build ran, are left out
# (nocheck). sudo, through which reprotest changes the user, is told the host is localhost, so
# the root's host is named so (in a UTS namespace of its own).
#
#   scripts/reprotest.sh bookworm|trixie      # after scripts/deb.sh RELEASE
#
# Left out: the order of folder entries (fileordering), which needs a FUSE mount that the
# unshare root does not have. reprotest's output and any report go to
# build-deb/RELEASE/reprotest/.
set -euo pipefail
cd "$(dirname "$0")/.."

release=${1:-}
case $release in
bookworm | trixie) ;;
*)
    echo "usage: scripts/reprotest.sh bookworm|trixie" >&2
    exit 2
    ;;
esac
out=$PWD/build-deb/$release
dsc=$(find "$out" -maxdepth 1 -name 'tellwisp-sender_*.dsc' | head -n1)
[ -n "$dsc" ] || {
    echo "reprotest.sh: no source package in $out: run scripts/deb.sh $release first" >&2
    exit 1
}
mirror=${TELLWISP_DEBIAN_MIRROR:-http://deb.debian.org/debian}
security=${TELLWISP_DEBIAN_SECURITY_MIRROR:-http://deb.debian.org/debian-security}
work=$out/reprotest
rm -rf "$work"
mkdir -p "$work/source"
dpkg-source --extract "$dsc" "$work/source/tellwisp-sender" >/dev/null

variations=+environment,+build_path,+kernel,+aslr,+num_cpus,+time,+user_group,+home
variations+=,+locales,+exec_path,+timezone,+umask,+domain_host,-fileordering
reprotest_command="hostname localhost && cd /build && DEB_BUILD_OPTIONS=nocheck"
reprotest_command+=" DEB_BUILD_PROFILES=nocheck"
reprotest_command+=" reprotest --variations=$variations"
reprotest_command+=" --vary=user_group.available+=builder:builder --vary=domain_host.use_sudo=1"
# Each build leaves only its .deb files beside the source: the second, of another user, could
# not replace the first one's .buildinfo and .changes.
build="dpkg-buildpackage --no-sign -b && rm -f ../*.buildinfo ../*.changes"
reprotest_command+=" --store-dir=/build/result -c \"$build\" tellwisp-sender \"../*.deb\""
build_dep="apt-get -q -y --no-install-recommends --build-profiles=nocheck build-dep"
build_dep+=" /build/tellwisp-sender"
# The build sees none of the caller's environment (a compiler launcher such as CI's ccache,
# which the root does not have; a search path of other tools): it starts from a plain one, and
# reprotest's own variations are all that differs between its two builds.
# shellcheck disable=SC2016 # $1 is the root, for mmdebstrap's hooks
env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME="$HOME" LANG=C.UTF-8 \
    mmdebstrap --variant=buildd --mode=unshare \
    --include=reprotest,diffoscope-minimal,faketime,sudo,locales-all \
    --customize-hook='mkdir -p "$1/build"' \
    --customize-hook="copy-in $work/source/tellwisp-sender /build" \
    --customize-hook="chroot \"\$1\" $build_dep" \
    --customize-hook='chroot "$1" useradd --create-home --user-group builder' \
    --customize-hook="echo '127.0.0.1 localhost' >\"\$1/etc/hosts\"" \
    --customize-hook="chroot \"\$1\" unshare --uts sh -c '$reprotest_command'" \
    --customize-hook="sync-out /build/result $work" \
    "$release" /dev/null \
    "deb $mirror $release main" "deb $mirror $release-updates main" \
    "deb $security $release-security main" >"$work/reprotest.log" 2>&1 || {
    tail -n 60 "$work/reprotest.log" >&2
    echo "reprotest.sh: the package did not build the same twice on $release" \
        "(log: $work/reprotest.log, report: $work)" >&2
    exit 1
}
rm -rf "$work/source"
grep -E '^(Reproduction successful|=======)' "$work/reprotest.log" || true
echo "reprotest.sh $release: the same packages under every variation"
