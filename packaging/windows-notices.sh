#!/usr/bin/env bash
# Writes the third-party notice of the Windows download: which DLL comes from which Debian
# source package at which version, and the full texts of their licences, taken from the files
# that Debian installs on the build machine (so that they are those of the very packages used).
#
#   windows-notices.sh OUTPUT QT_SOURCE_VERSION QT_DLL... -- RUNTIME_DLL_PATH...
#
# QT_DLL are the names of the Qt files shipped (as they stand in the download); RUNTIME_DLL_PATH
# are the MinGW runtime DLLs on this machine, whose owning packages dpkg names.
set -euo pipefail
output=$1 qt_version=$2
shift 2
qt_files=()
while [ $# -gt 0 ] && [ "$1" != -- ]; do
    qt_files+=("$1")
    shift
done
shift
runtime_paths=("$@")

fail() {
    echo "windows-notices: $*" >&2
    exit 1
}
# The file's text from the line matching FIRST through the line matching LAST.
between() {
    awk -v first="$2" -v last="$3" '$0 ~ first {on = 1} on {print} on && $0 ~ last {exit}' "$1"
}
# The paragraphs of a machine-readable copyright file that match a pattern, and then the
# stand-alone licence paragraphs they name.
copyright_paragraphs() {
    local file=$1 pattern=$2
    awk -v pattern="$pattern" 'BEGIN {RS = ""; ORS = "\n\n"} $0 ~ pattern {print}' "$file"
}
require() {
    [ -s "$1" ] || fail "$1 is missing or empty (Debian package $2)"
}

common=/usr/share/common-licenses
gcc_copyright=/usr/share/doc/gcc-mingw-w64-base/copyright
mingw_copyright=/usr/share/doc/mingw-w64-common/copyright
# Qt's core library package (named libqt6core6t64 since Debian 13's 64-bit time change).
qt_core=$(dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' 'libqt6core6*' 2>/dev/null |
    awk '/^ii/ {print $2; exit}')
qt_copyright=/usr/share/doc/$qt_core/copyright
require "$common/GPL-3" base-files
require "$common/LGPL-3" base-files
require "$gcc_copyright" gcc-mingw-w64-base
require "$mingw_copyright" mingw-w64-common
require "$qt_copyright" "${qt_core:-libqt6core6t64}"

# The Debian packages that hold the runtime DLLs, and the source packages they are built from.
runtime_rows=''
declare -A source_of
for path in "${runtime_paths[@]}"; do
    name=$(basename "$path")
    package=$(dpkg-query -S "$path" 2>/dev/null | head -n1 | cut -d: -f1) ||
        fail "no Debian package holds $path"
    [ -n "$package" ] || fail "no Debian package holds $path"
    read -r binary_version source source_version < <(dpkg-query -W \
        -f='${Version} ${source:Package} ${source:Version}\n' "$package")
    source_of[$name]="$source $source_version"
    runtime_rows+="  $name: Debian package $package $binary_version,"$'\n'
    runtime_rows+="      built from the source package $source $source_version"$'\n'
done
gcc_version=$(dpkg-query -W -f='${Version}' gcc-mingw-w64-base)
# gcc-mingw-w64's version is that of the GCC source package it builds on, then its own.
gcc_upstream=${gcc_version%%+*}

qt_rows=''
for file in "${qt_files[@]}"; do
    qt_rows+="  $file"$'\n'
done
qt_upstream=${qt_version%%+*}
qt_upstream=${qt_upstream%%-*}

mkdir -p "$(dirname "$output")"
{
    cat <<EOF
Tellwisp Sender for Windows: third-party software and its licences
===================================================================

Tellwisp Sender itself is under the MIT licence (LICENSE.txt beside this file). Beside the
program this download carries the following libraries, each under its own licence. The full
texts of those licences follow below.

1. Qt $qt_upstream (The Qt Company Ltd and other contributors), under the GNU Lesser General
   Public License version 3 (LGPL 3), which builds on the GNU General Public License
   version 3 (GPL 3):

$qt_rows
   Built for Windows with MinGW-w64 from Debian's source package qt6-base, version
   $qt_version, by scripts/windows/build-qt.sh in Tellwisp Sender's source, which also holds
   the two small changes made to it for that build. The exact source:
       apt-get source qt6-base=$qt_version
       https://snapshot.debian.org/package/qt6-base/${qt_version//+/%2B}/
   You may replace these DLLs with your own build of Qt $qt_upstream (the program loads them
   from its folder).

2. The runtime of the MinGW-w64 compiler: GCC's libraries libstdc++ and libgcc (Free Software
   Foundation), under the GPL 3 with the GCC Runtime Library Exception, version 3.1, and
   winpthread (the mingw-w64 project), under the permissive terms quoted in D below:

$runtime_rows
   GCC's runtime is built from Debian's source package gcc-mingw-w64 ${source_of[libstdc++-6.dll]#* }
   on GCC's sources $gcc_upstream (Debian package gcc-${gcc_upstream%%.*}-source);
   winpthread from Debian's source package mingw-w64 ${source_of[libwinpthread-1.dll]#* }.
   The exact sources:
       apt-get source gcc-mingw-w64=${source_of[libstdc++-6.dll]#* }
       apt-get source mingw-w64=${source_of[libwinpthread-1.dll]#* }
       https://snapshot.debian.org/package/gcc-mingw-w64/${source_of[libstdc++-6.dll]#* }/
       https://snapshot.debian.org/package/mingw-w64/${source_of[libwinpthread-1.dll]#* }/

Contents
  A. GNU Lesser General Public License, version 3 (Qt)
  B. GNU General Public License, version 3 (the base of A; GCC's runtime)
  C. GCC Runtime Library Exception, version 3.1 (GCC's runtime)
  D. winpthread's terms
  E. Qt's copyright file, with the notices of the code bundled into the Qt DLLs


A. GNU Lesser General Public License, version 3
------------------------------------------------

EOF
    cat "$common/LGPL-3"
    printf '\n\nB. GNU General Public License, version 3\n'
    printf -- '----------------------------------------\n\n'
    cat "$common/GPL-3"
    printf '\n\nC. GCC Runtime Library Exception, version 3.1\n'
    printf -- '----------------------------------------------\n\n'
    printf 'libstdc++-6.dll and libgcc_s_seh-1.dll are under the GPL 3 (or later) with this\n'
    printf 'exception, as Debian'"'"'s gcc-mingw-w64 copyright file states:\n\n'
    between "$gcc_copyright" '^GCC RUNTIME LIBRARY EXCEPTION$' '^requirements of the license of GCC\.$'
    printf '\n\nD. winpthread'"'"'s terms\n'
    printf -- '-----------------------\n\n'
    printf 'libwinpthread-1.dll, as Debian'"'"'s mingw-w64 copyright file states (the paragraphs on\n'
    printf 'the winpthreads library that goes into the DLL, and the licences they name):\n\n'
    paragraphs=$(copyright_paragraphs "$mingw_copyright" \
        '^Files: mingw-w64-libraries/winpthreads/(\\*|include/|src/)')
    printf '%s\n\n' "$paragraphs"
    for licence in $(sed -n 's/^License: //p' <<<"$paragraphs" | sort -u); do
        copyright_paragraphs "$mingw_copyright" "^License: $licence\n"
    done
    printf '\nE. Qt'"'"'s copyright file\n'
    printf -- '------------------------\n\n'
    printf 'As Debian ships it for qt6-base %s (%s); it names the code of others that Qt\n' \
        "$(dpkg-query -W -f='${Version}' "$qt_core")" "$qt_copyright"
    printf 'bundles (zlib, PCRE2, FreeType, HarfBuzz, libpng, double-conversion, ...).\n\n'
    cat "$qt_copyright"
} >"$output.tmp"

# Every part must be there; a changed copyright file is a reason to look again.
for must in 'GNU LESSER GENERAL PUBLIC LICENSE' 'GNU GENERAL PUBLIC LICENSE' \
    'GCC RUNTIME LIBRARY EXCEPTION' 'requirements of the license of GCC' \
    'Files: mingw-w64-libraries/winpthreads/\*' 'License: expat' 'Lockless Inc'; do
    grep -q -- "$must" "$output.tmp" || fail "the notice lacks '$must'"
done
mv "$output.tmp" "$output"
