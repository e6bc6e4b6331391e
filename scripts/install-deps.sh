#!/usr/bin/env bash
# Installs what Tellwisp Sender needs on Debian 12 or 13 or Ubuntu, from the package's own lists
# in debian/: by default what building and running the program takes (the build dependencies
# under the nocheck profile, and what the package depends on and recommends); with --test also
# everything the tests use (every build dependency, and the dependencies of the tests in
# debian/tests/control), with --bench what the benchmarks use. Nothing is installed when all of
# it is there already, so this is quick after the first run.
#
#   scripts/install-deps.sh [--test] [--bench]
set -euo pipefail
cd "$(dirname "$0")/.."

with_tests=0
with_bench=0
for option in "$@"; do
    case $option in
    --test) with_tests=1 ;;
    --bench) with_bench=1 ;;
    *)
        echo "usage: scripts/install-deps.sh [--test] [--bench]" >&2
        exit 2
        ;;
    esac
done

# What only the development scripts use, beyond the package's own lists: the fuzzers' clang and
# runtime, the compiler cache of CI, and the other desktops' themes of the layout tests.
development=(clang libclang-rt-dev ccache qt6ct qt6-gtk-platformtheme)
# The benchmarks' drivers watch and click through X; valgrind counts the start-up's
# instructions.
bench=(xvfb xauth xdotool libxcb1-dev libxcb-xtest0-dev libxcb-damage0-dev valgrind)

# control_field FILE FIELD...: the named fields of every stanza of a control file as one
# dependency list, without comment lines, substitution variables, the package itself and
# autopkgtest's @.
control_field() {
    local file=$1
    shift
    awk -v fields="$*" '
        BEGIN { n = split(tolower(fields), wanted, " ") }
        /^#/ { next }
        /^[^ \t]/ {
            take = 0
            name = tolower(substr($0, 1, index($0, ":") - 1))
            for (i = 1; i <= n; i++) if (name == wanted[i]) take = 1
            if (take) { sub(/^[^:]*:/, ""); printf "%s,", $0 }
            next
        }
        take { printf "%s,", $0 }' "$file" |
        tr '\n\t' '  ' | tr ',' '\n' | sed -e 's/^ *//' -e 's/ *$//' |
        grep -vE '^$|^\$\{|^@$|^tellwisp-sender$' | sort -u | paste -sd, - | sed 's/,/, /g'
}

build_dep=(build-dep ./)
satisfy=$(control_field debian/control Depends Recommends)
extra=()
if [ "$with_tests" -eq 1 ]; then
    satisfy="$satisfy, $(control_field debian/tests/control Depends)"
    extra+=("${development[@]}")
else
    build_dep=(build-dep --build-profiles=nocheck ./)
fi
[ "$with_bench" -eq 0 ] || extra+=("${bench[@]}")
[ ${#extra[@]} -eq 0 ] || satisfy="$satisfy, $(printf '%s, ' "${extra[@]}" | sed 's/, $//')"

apt_options=(-o DPkg::Lock::Timeout=600 -q -y --no-install-recommends)
# Whether apt, as it knows the archive now, would install nothing more.
satisfied() {
    local plan
    plan=$({
        apt-get "${apt_options[@]}" -s "${build_dep[@]}" &&
            apt-get "${apt_options[@]}" -s satisfy "$satisfy"
    } 2>/dev/null) || return 1
    ! grep -q '^Inst ' <<<"$plan"
}
satisfied && exit 0

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 update -q
"${sudo[@]}" apt-get "${apt_options[@]}" "${build_dep[@]}"
"${sudo[@]}" apt-get "${apt_options[@]}" satisfy "$satisfy"
