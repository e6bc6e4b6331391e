#!/usr/bin/env bash
# Installs what building, running and testing Tellwisp Sender needs on Debian 12 or Ubuntu.
# Packages already there are left alone, so this is quick after the first run.
set -euo pipefail

packages=(
    cmake g++ make pkg-config # build
    qt6-base-dev libgl-dev    # Qt 6 Widgets, Network for the test server
    curl ca-certificates      # the program sends through curl
    fonts-dejavu-core         # a sans-serif font for the window
    openssl                   # certificates for the local HTTPS test server
    xvfb xauth xdotool x11-utils imagemagick # real-window tests and their screenshots
    binutils-mingw-w64-x86-64 # checks the Windows resource script
    clang                     # fuzzing
    dpkg-dev                  # the package's dependencies (dpkg-shlibdeps)
    desktop-file-utils appstream lintian # validating the package
    dbus at-spi2-core python3-pyatspi gir1.2-atspi-2.0 python3-gi # reading the window over AT-SPI
    qt6ct qt6-gtk-platformtheme # the window under other desktop palettes and fonts
    # Testing only: what the Orca screen reader says of the window
    orca speech-dispatcher
)
optional=(
    libclang-rt-dev # libFuzzer's runtime; its package name differs between releases
    qt6-qpa-plugins # the X11 and offscreen platforms, where a release packs them apart
    qt6-wayland     # native Wayland windows
)

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "ok installed"; }

missing=()
for package in "${packages[@]}"; do
    installed "$package" || missing+=("$package")
done
# An optional package that this release does not have is no reason to update the lists.
missing_optional=()
for package in "${optional[@]}"; do
    installed "$package" || ! apt-cache show "$package" >/dev/null 2>&1 ||
        missing_optional+=("$package")
done
[ ${#missing[@]} -eq 0 ] && [ ${#missing_optional[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 update -q
for package in "${optional[@]}"; do
    if ! installed "$package" && apt-cache show "$package" >/dev/null 2>&1; then
        missing+=("$package")
    fi
done
[ ${#missing[@]} -eq 0 ] ||
    "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 install -y -q --no-install-recommends \
        "${missing[@]}"
