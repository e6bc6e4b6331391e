#!/usr/bin/env bash
# Builds the Debian package for one release the way Debian does, and tests it as installed:
#
#   scripts/deb.sh bookworm|trixie
#
# - the release's clean root, made by mmdebstrap (buildd variant, unshare mode) and kept as a
#   tarball in the cache folder (scripts/debian-root.sh);
# - the source package, from the files of this checkout (those git tracks, and new ones it does
#   not ignore) with the date of debian/changelog's newest entry on every file;
# - sbuild (unshare mode) builds it in a copy of that root, with the tests of dh_auto_test, and
#   runs the release's lintian on the source and the binary packages: an error or a warning
#   fails;
# - autopkgtest installs the built package in another fresh copy of the root (its unshare
#   backend) and runs debian/tests there.
#
# Everything is left in build-deb/RELEASE/: the .dsc with its tarballs, the .deb files, the
# .buildinfo, the .changes, sbuild's log and autopkgtest's output folder (autopkgtest/, with its
# summary file). TELLWISP_DEB_JOBS sets the build's parallel jobs (at most 6 by default).
#
# What the tools need is set up on first use: their Debian packages here, and the subordinate
# user and group ids of the unshare modes in scripts/debian-root.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
top=$PWD

release=${1:-}
case $release in
bookworm | trixie) ;;
*)
    echo "usage: scripts/deb.sh bookworm|trixie" >&2
    exit 2
    ;;
esac
started=$SECONDS
log() { echo "deb.sh $release: $* ($((SECONDS - started)) s)"; }

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "ok installed"; }
tools=(sbuild mmdebstrap autopkgtest uidmap dpkg-dev git)
missing=()
for package in "${tools[@]}"; do
    installed "$package" || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
    export DEBIAN_FRONTEND=noninteractive
    "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 update -q
    "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 install -y -q --no-install-recommends \
        "${missing[@]}"
fi
# The release's clean root, made once (and the subordinate ids its unshare mode needs).
tarball=$(scripts/debian-root.sh "$release")
arch=$(dpkg --print-architecture)

# The source package. debian/changelog names its version; the upstream tarball holds the
# project's files but debian/, whose own tarball the .dsc adds.
out=$top/build-deb/$release
rm -rf "$out"
mkdir -p "$out"
version=$(dpkg-parsechangelog -l debian/changelog -SVersion)
upstream=${version%-*}
epoch=$(dpkg-parsechangelog -l debian/changelog -STimestamp)
export SOURCE_DATE_EPOCH=$epoch
source_dir=$out/source/tellwisp-sender-$upstream
mkdir -p "$source_dir"
# shellcheck disable=SC2016 # the list's own shell expands it
git ls-files -z --cached --others --exclude-standard |
    xargs -0 sh -c 'for f; do [ -e "$f" ] && printf "%s\0" "$f"; done' sh |
    tar --null -T - -cf - | tar -xf - -C "$source_dir"
pack() {
    tar --sort=name --mtime="@$epoch" --clamp-mtime --owner=0 --group=0 --numeric-owner \
        --mode=u+rw,go+r,go-w --format=gnu -C "$out/source" -cf - "$@" | xz -9 -T1
}
pack --exclude="tellwisp-sender-$upstream/debian" "tellwisp-sender-$upstream" \
    >"$out/tellwisp-sender_$upstream.orig.tar.xz"
(cd "$out" && dpkg-source --build source/"tellwisp-sender-$upstream" >/dev/null)
rm -rf "$out/source"
dsc=$out/tellwisp-sender_$version.dsc
log "made $(basename "$dsc")"

# The build, its tests and lintian in the root; lintian's warnings fail it too.
jobs=${TELLWISP_DEB_JOBS:-$(($(nproc) < 6 ? $(nproc) : 6))}
sbuild_config=$out/sbuild.conf
cat >"$sbuild_config" <<'CONF'
$lintian_opts = ['--fail-on=error,warning', '--display-info'];
$lintian_require_success = 1;
1;
CONF
# The root is chosen by its tarball; the .changes names the changelog's distribution, as an
# upload of this source would.
distribution=$(dpkg-parsechangelog -l debian/changelog -SDistribution)
build_log=$out/sbuild.log
(
    cd "$out"
    SBUILD_CONFIG=$sbuild_config DEB_BUILD_OPTIONS="parallel=$jobs" sbuild \
        --chroot-mode=unshare --chroot="$tarball" --dist="$distribution" --arch="$arch" \
        --source --no-arch-all --arch-any --jobs="$jobs" --nolog \
        --run-lintian --no-run-piuparts --no-run-autopkgtest \
        "$dsc" >"$build_log" 2>&1
) || {
    tail -n 60 "$build_log" >&2
    echo "deb.sh: sbuild failed for $release (log: $build_log)" >&2
    exit 1
}
grep '^Lintian:' "$build_log" || true
debs=("$out"/*.deb)
log "built ${debs[*]##*/}"

# The autopkgtests against these packages, in a fresh root. A buildd root's package lists are
# emptied, so apt fetches them first.
status=0
autopkgtest --output-dir "$out/autopkgtest" --setup-commands='apt-get update' \
    "$dsc" "${debs[@]}" -- unshare --release="$release" --arch="$arch" --tarball="$tarball" \
    >"$out/autopkgtest.log" 2>&1 || status=$?
cat "$out/autopkgtest/summary" 2>/dev/null || tail -n 40 "$out/autopkgtest.log" >&2
# 2: at least one test was skipped; 8: there were no tests. Both fail here, as failures do.
if [ "$status" -ne 0 ]; then
    echo "deb.sh: the autopkgtests failed on $release (status $status, log:" \
        "$out/autopkgtest.log, output: $out/autopkgtest)" >&2
    exit 1
fi
log "passed"
