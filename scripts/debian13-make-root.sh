#!/usr/bin/env bash
# Makes a Debian 13 ("trixie") root in DEST with debootstrap, from MIRROR, with the release's
# updates and security fixes and their source packages in its apt sources. Packages installed
# there later start no services. The root is made beside DEST and renamed once whole.
#
#   scripts/debian13/make-root.sh DEST MIRROR
set -euo pipefail
dest=${1:?usage: make-root.sh DEST MIRROR}
mirror=${2:?usage: make-root.sh DEST MIRROR}
security=${mirror%/debian*}/debian-security

rm -rf "$dest.new"
debootstrap --variant=minbase trixie "$dest.new" "$mirror"
rm -f "$dest.new/etc/apt/sources.list"
cat >"$dest.new/etc/apt/sources.list.d/debian.sources" <<SOURCES
Types: deb deb-src
URIs: $mirror
Suites: trixie trixie-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb deb-src
URIs: $security
Suites: trixie-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
printf '#!/bin/sh\nexit 101\n' >"$dest.new/usr/sbin/policy-rc.d"
chmod 755 "$dest.new/usr/sbin/policy-rc.d"
mv "$dest.new" "$dest"
