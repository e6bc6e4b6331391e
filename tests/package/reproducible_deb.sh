#!/usr/bin/env bash
# Anyone can check that a Debian package was built from a given commit by building it again:
# this builds the package twice from the same sources, in two copies at different paths, made
# at different times, with different umasks, time zones and build-folder names, and
# requires the two packages to be identical byte for byte. Only the program is built (no
# tests), as a package build does. CPack runs under umask 022, as dpkg-buildpackage does: it
# writes the modes that its umask leaves into the .deb's member headers.
#
#   reproducible_deb.sh SOURCE_DIR [ARTIFACTS_DIR]
#
# On a difference the two packages, and diffoscope's report when diffoscope is installed, are
# left in ARTIFACTS_DIR.
set -euo pipefail

if (($# < 1)); then
    echo "usage: $0 source-folder [artifacts-folder]" >&2
    exit 2
fi
source_dir=$(realpath "$1")
artifacts=${2:-}

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
for tool in git cmake cpack cmp dpkg-deb; do
    command -v "$tool" >/dev/null || fail "$tool is missing"
done

work=$(mktemp -d "${TMPDIR:-/tmp}/tellwisp-reproducible.XXXXXX")
trap 'rm -rf "$work"' EXIT

# What a clone holds: the tracked files and the new ones not ignored, as they are now.
git -C "$source_dir" rev-parse --git-dir >/dev/null 2>&1 ||
    fail "$source_dir is no git checkout: the copies are made of the files git knows"
mapfile -d '' files < <(git -C "$source_dir" ls-files -z --cached --others --exclude-standard)
present=()
for file in "${files[@]}"; do
    [[ -e $source_dir/$file || -L $source_dir/$file ]] && present+=("$file")
done
# The commit's time, as a build from it takes (the copies have no history).
SOURCE_DATE_EPOCH=$(git -C "$source_dir" log -1 --format=%ct)
export SOURCE_DATE_EPOCH
# Both builds compile anew, none of their objects taken from an object cache such as CI's.
export CCACHE_DISABLE=1

# build NAME SOURCE_FOLDER BUILD_FOLDER_NAME UMASK FILE_TIME TZ: copies the sources and builds the
# package; prints its path.
build() {
    local name=$1 src=$2 build_name=$3 mask=$4 file_time=$5 zone=$6
    (
        umask "$mask"
        export TZ=$zone
        mkdir -p "$src"
        tar -C "$source_dir" -cf - -- "${present[@]}" | tar -C "$src" -xf - --no-same-permissions
        find "$src" -exec touch -h -d "$file_time" {} +
        (cd "$src" && cmake --preset run -B "$src/$build_name" -DBUILD_TESTING=OFF) \
            >"$work/$name.log" 2>&1 &&
            cmake --build "$src/$build_name" -j"$(nproc)" >>"$work/$name.log" 2>&1 &&
            (cd "$src/$build_name" && umask 022 && cpack -G DEB -B "$src/$build_name/package") \
                >>"$work/$name.log" 2>&1
    ) || {
        tail -n 40 "$work/$name.log" >&2
        fail "the $name build failed"
    }
    local debs=("$src/$build_name"/package/*.deb)
    [[ -f ${debs[0]} ]] || fail "the $name build made no package"
    printf '%s\n' "${debs[0]}"
}

first=$(build first "$work/a/tellwisp-sender" build 022 '2020-02-02 02:02:02' UTC)
second=$(build second "$work/second-copy/elsewhere/source" other-build 027 '@0' Pacific/Auckland)
echo "built $(basename "$first") twice: in $work/a and in $work/second-copy"

if cmp "$first" "$second"; then
    echo "the two packages are identical ($(sha256sum <"$first" | cut -d' ' -f1))"
    exit 0
fi
if [[ -n $artifacts ]]; then
    mkdir -p "$artifacts"
    cp "$first" "$artifacts/reproducible-first.deb"
    cp "$second" "$artifacts/reproducible-second.deb"
    if command -v diffoscope >/dev/null; then
        diffoscope --text "$artifacts/reproducible.diffoscope.txt" "$first" "$second" || true
    fi
fi
# Where they differ, for the log: the members and the files inside.
for deb in "$first" "$second"; do
    echo "--- $deb"
    dpkg-deb --ctrl-tarfile "$deb" | tar -tvf - --full-time
    dpkg-deb --fsys-tarfile "$deb" | tar -tvf - --full-time
done >&2
fail "the two builds of the package differ"
