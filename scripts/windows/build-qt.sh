#!/usr/bin/env bash
# Cross-builds Qt for 64-bit Windows with MinGW from Debian's qt6-base source package, at the
# version of the installed Linux Qt whose moc, rcc and uic it uses, and installs it into DEST.
# Only what the program and its tests need: Core, Gui, Widgets, Network (the tests' local
# server), Test; the windows and offscreen platforms and the Windows styles; release only.
# The build happens beside DEST and is moved into place only once whole, so a folder at DEST
# is always a finished toolkit. Runs in the Debian 13 root (Qt 6.8.2, MinGW-w64 on GCC 14), after
# scripts/windows/install-deps.sh.
#
#   scripts/windows/build-qt.sh DEST
set -euo pipefail

dest=${1:?usage: build-qt.sh DEST}
[ ! -e "$dest" ] || { echo "build-qt: $dest exists already" >&2; exit 1; }
mkdir -p "$(dirname "$dest")"
work=$(mktemp -d "$dest.partial.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"

version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
apt-get -o DPkg::Lock::Timeout=600 source --download-only "qt6-base=$version"
dpkg-source -x qt6-base_*.dsc src >/dev/null

# Debian's source still drops the Wintab headers the windows plugin includes (their licence
# forbids changes); Wine's carry the same declarations and need only its SDK's naming macros.
wintab=src/src/3rdparty/wintab
mkdir -p "$wintab"
cp /usr/include/wine/wine/windows/pktdef.h "$wintab/pktdef.h"
cp /usr/include/wine/wine/windows/wintab.h "$wintab/wine-wintab.h"
cat >"$wintab/wintab.h" <<'HEADER'
#ifndef WINTAB_SHIM_H
#define WINTAB_SHIM_H
#include <windows.h>
#ifndef WINELIB_NAME_AW
#  ifdef UNICODE
#    define WINELIB_NAME_AW(name) name##W
#  else
#    define WINELIB_NAME_AW(name) name##A
#  endif
#endif
#ifndef DECL_WINELIB_TYPE_AW
#  define DECL_WINELIB_TYPE_AW(type) typedef WINELIB_NAME_AW(type) type;
#endif
#ifndef API
#  define API WINAPI
#endif
#include "wine-wintab.h"
#endif
HEADER

# Without Direct2D the DirectWrite font database is not built, yet the plugin still names it
# (so it keeps GDI's font database, which draws Tahoma as the design was measured).
integration=src/src/plugins/platforms/windows/qwindowsintegration.cpp
sed -i 's/^#if QT_CONFIG(directwrite3)$/#if QT_CONFIG(directwrite3) \&\& QT_CONFIG(direct2d)/' \
    "$integration"
[ "$(grep -c 'QT_CONFIG(directwrite3) && QT_CONFIG(direct2d)' "$integration")" -eq 2 ] ||
    { echo "build-qt: $integration has changed; check the Direct2D guard" >&2; exit 1; }

# Without Direct2D the font database's loader of fonts from memory is declared but not defined,
# which its destructor needs: it needs DirectWrite alone.
fontdatabase=src/src/gui/text/windows/qwindowsfontdatabasebase.cpp
guarded() { grep -c '^#if QT_CONFIG(directwrite) && QT_CONFIG(direct2d)$' "$fontdatabase"; }
before=$(guarded)
sed -i '0,/^#if QT_CONFIG(directwrite) && QT_CONFIG(direct2d)$/s//#if QT_CONFIG(directwrite)/' \
    "$fontdatabase"
[ "$(guarded)" -eq $((before - 1)) ] && grep -q '^class QCustomFontFileLoader$' "$fontdatabase" ||
    { echo "build-qt: $fontdatabase has changed; check the loader's guard" >&2; exit 1; }

cat >toolchain.cmake <<'TOOLCHAIN'
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
TOOLCHAIN
# No link time in the DLLs' headers and no build folder in their code, so that two builds of
# the toolkit give the same DLLs.
cat >>toolchain.cmake <<TOOLCHAIN
set(CMAKE_C_FLAGS_INIT "-ffile-prefix-map=$work=.")
set(CMAKE_CXX_FLAGS_INIT "-ffile-prefix-map=$work=.")
foreach(kind SHARED MODULE EXE)
    set(CMAKE_\${kind}_LINKER_FLAGS_INIT "-Wl,--no-insert-timestamp")
endforeach()
TOOLCHAIN

off=(
    # modules and tools nobody here uses (OpenGL stays: the windows plugin needs it)
    concurrent dbus printsupport sql xml androiddeployqt
    vulkan direct2d
    # Network without TLS or network status: the tests' server speaks plain HTTP on loopback
    ssl openssl schannel networklistmanager
    # image formats beyond PNG, and anything taken from the build machine instead of bundled
    gif jpeg ico zstd pkg_config
    system_zlib system_pcre2 system_freetype system_harfbuzz system_png system_jpeg
    system_doubleconversion system_libb2 system_textmarkdownreader
)
features=()
for feature in "${off[@]}"; do
    features+=("-DFEATURE_$feature=OFF")
done

# The MIME database inside Qt6Core.dll is compressed by `gzip -n` rather than CMake's own
# archiver, which writes the time of the build into the gzip header. The sources are compiled
# in batches (a unity build), which takes far less time than one by one.
cmake -S src -B build -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$work/toolchain.cmake" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="/usr/lib/$multiarch/cmake" \
    -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON -DCMAKE_INSTALL_PREFIX="$work/qt" \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
    -DQT_GENERATE_SBOM=OFF -DQT_AVOID_CMAKE_ARCHIVING_API=ON -DQT_UNITY_BUILD=ON \
    "${features[@]}"
cmake --build build --parallel "$(nproc)"
cmake --install build >/dev/null
echo "$version" >"$work/qt/debian-source-version"
mv "$work/qt" "$dest"
echo "build-qt: Qt $version for Windows installed in $dest"
