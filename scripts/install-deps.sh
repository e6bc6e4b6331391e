#!/usr/bin/env bash
# Installs what Tellwisp Sender needs on Debian 12 or 13 or Ubuntu: by default only what
# building and running the program takes; with --test also everything the tests use, with
# --bench what the benchmarks use. Packages already there are left alone, so this is quick
# after the first run.
#
#   scripts/install-deps.sh [--test] [--bench]
set -euo pipefail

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

# Building and running the program
run_packages=(
    cmake g++ make pkg-config # build
    qt6-base-dev libgl-dev    # Qt 6 Widgets
    curl ca-certificates      # the program sends through curl
    fonts-dejavu-core         # a sans-serif font for the window
)
run_optional=(
    qt6-qpa-plugins # the X11 and offscreen platforms, where a release packs them apart
    qt6-wayland     # native Wayland windows
)

# The tests, beside the above
packages=(
    xvfb xauth xdotool x11-utils imagemagick # real-window tests and their screenshots
    python3                   # the window's design table; the guides' paths (Docs.paths)
    binutils-mingw-w64-x86-64 # checks the Windows resource script
    clang                     # fuzzing
    dpkg-dev                  # the package's dependencies (dpkg-shlibdeps)
    git                       # the package tests take the files and their times from git
    desktop-file-utils appstream lintian # validating the package
    dbus at-spi2-core python3-pyatspi gir1.2-atspi-2.0 python3-gi # reading the window over AT-SPI
    qt6ct qt6-gtk-platformtheme # the window under other desktop palettes and fonts
    orca speech-dispatcher    # what the Orca screen reader says of the window
    weston                    # a Wayland compositor for the program's Wayland windows
    ccache                    # CI keeps compiled objects between its runs
)
optional=(
    libclang-rt-dev # libFuzzer's runtime; its package name differs between releases
)

# The benchmarks, beside what the program needs
bench_packages=(
    xvfb xauth xdotool                          # a private X server; typing the message
    libxcb1-dev libxcb-xtest0-dev libxcb-damage0-dev # the drivers watch and click through X
    valgrind                                    # the start-up counted in instructions
)

wanted=("${run_packages[@]}")
wanted_optional=("${run_optional[@]}")
if [ "$with_tests" -eq 1 ]; then
    wanted+=("${packages[@]}")
    wanted_optional+=("${optional[@]}")
fi
[ "$with_bench" -eq 0 ] || wanted+=("${bench_packages[@]}")

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "ok installed"; }

missing=()
for package in "${wanted[@]}"; do
    installed "$package" || missing+=("$package")
done
# An optional package that this release does not have is no reason to update the lists.
missing_optional=()
for package in "${wanted_optional[@]}"; do
    installed "$package" || ! apt-cache show "$package" >/dev/null 2>&1 ||
        missing_optional+=("$package")
done
[ ${#missing[@]} -eq 0 ] && [ ${#missing_optional[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 update -q
for package in "${wanted_optional[@]}"; do
    if ! installed "$package" && apt-cache show "$package" >/dev/null 2>&1; then
        missing+=("$package")
    fi
done
[ ${#missing[@]} -eq 0 ] ||
    "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 install -y -q --no-install-recommends \
        "${missing[@]}"
