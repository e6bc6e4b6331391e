#!/usr/bin/env bash
# Installs what cross-building for Windows and testing under Wine needs on Debian 13, and lets
# apt fetch source packages (the toolkit and curl for Windows are built from Debian's sources).
# Packages already there are left alone, so this is quick after the first run.
set -euo pipefail

packages=(
    g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix # the -posix ones have std::thread
    binutils-mingw-w64-x86-64                             # windres, strip
    wixl msitools faketime python3                        # the installer, the same on every build
    osslsigncode openssl                                  # signing, and the tests' throwaway certificate
    cmake ninja-build perl dpkg-dev pkg-config            # building the toolkit and the program
    make patch autoconf automake libtool                  # building curl
    qt6-base-dev qt6-base-dev-tools                       # the host tools: moc, rcc, uic
    libwine-dev                                           # the tablet headers the windows plugin needs
    wine wine64 xvfb xauth xdotool                        # running the tests; Wine needs an X display
    unzip                                                 # unpacking the portable zip
    fonts-wine x11-utils imagemagick python3              # the window's Tahoma; measuring its screenshot
)

apt_get() {
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 "$@"
}

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "ok installed"; }

# Source entries beside the binary ones of Debian's own archive, unless some are there already.
sources_dir=/etc/apt/sources.list.d
source_list=$sources_dir/tellwisp-deb-src.sources
need_update=0
if ! grep -qsE '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list "$sources_dir"/*.sources \
    "$sources_dir"/*.list; then
    entries=''
    if [ -f "$sources_dir/debian.sources" ]; then
        entries=$(sed 's/^Types: deb$/Types: deb-src/' "$sources_dir/debian.sources")
    elif [ -f /etc/apt/sources.list ]; then
        source_list=$sources_dir/tellwisp-deb-src.list
        entries=$(sed -n 's/^deb \(.*debian.*\)$/deb-src \1/p' /etc/apt/sources.list)
    fi
    if [ -z "$entries" ]; then
        echo "windows/install-deps: found no Debian archive entry to add source packages for" >&2
        exit 1
    fi
    sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    printf '%s\n' "$entries" | "${sudo[@]}" tee "$source_list" >/dev/null
    need_update=1
fi

missing=()
for package in "${packages[@]}"; do
    installed "$package" || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ] || [ "$need_update" -eq 1 ]; then
    apt_get update -q
fi
[ ${#missing[@]} -eq 0 ] || apt_get install -y -q --no-install-recommends "${missing[@]}"
