#!/usr/bin/env bash
# Cross-builds curl.exe for 64-bit Windows with MinGW from Debian's curl source package, with
# TLS through Windows' own Schannel and nothing else, linked statically so that it needs no DLL
# beside it, and installs it as DEST/curl.exe. The build happens beside DEST and is moved into
# place only once whole. Needs scripts/windows/install-deps.sh to have run.
#
#   scripts/windows/build-curl.sh DEST
set -euo pipefail

dest=${1:?usage: build-curl.sh DEST}
[ ! -e "$dest" ] || { echo "build-curl: $dest exists already" >&2; exit 1; }
mkdir -p "$(dirname "$dest")"
work=$(mktemp -d "$dest.partial.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"

# The newest source the mirror serves: a mirror may lag behind the lists it gives for a while.
found=''
for version in $(apt-cache showsrc curl | sed -n 's/^Version: //p' | sort -urV); do
    if apt-get -o DPkg::Lock::Timeout=600 source --download-only "curl=$version" >/dev/null 2>&1
    then
        found=$version
        break
    fi
done
[ -n "$found" ] || { echo "build-curl: the mirror serves no source of curl" >&2; exit 1; }
dpkg-source --skip-patches -x "curl_${found#*:}.dsc" src >/dev/null
cd src
# Debian's fixes, without the last patches of its series, which rename the library for its
# GnuTLS and NSS flavours.
sed -n '/^# Do not add patches below/q; /^[^#[:space:]]/p' debian/patches/series |
    while read -r patch; do
        patch -p1 --quiet <"debian/patches/$patch"
    done
autoreconf -fi >/dev/null 2>&1

./configure --host=x86_64-w64-mingw32 CC=x86_64-w64-mingw32-gcc-posix \
    --with-schannel --disable-shared --enable-static \
    --without-zlib --without-brotli --without-zstd --without-libpsl --without-libidn2 \
    --without-nghttp2 --without-librtmp --without-libssh2 --without-libgsasl \
    --disable-ldap --disable-ldaps --disable-manual \
    --disable-dependency-tracking >../configure.log
make -j"$(nproc)" -C lib >/dev/null
make -j"$(nproc)" -C src curl.exe LDFLAGS=-all-static >/dev/null

mkdir "$work/curl"
cp src/.libs/curl.exe "$work/curl/curl.exe" 2>/dev/null || cp src/curl.exe "$work/curl/curl.exe"
x86_64-w64-mingw32-strip "$work/curl/curl.exe"
dpkg-parsechangelog -S Version >"$work/curl/debian-source-version"
mv "$work/curl" "$dest"
echo "build-curl: curl $(cat "$dest/debian-source-version") for Windows installed in $dest"
