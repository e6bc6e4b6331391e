#!/bin/sh
# Runs a test program where /dev/fd is missing, as in a container or chroot without /proc: in a
# user and mount namespace of its own, over a /dev that holds only null. Skipped (77) where the
# system allows no such namespace.
#   without_dev_fd.sh TEST-PROGRAM [ARGUMENT...]
set -eu
if ! unshare --user --map-root-user --mount true 2>/dev/null; then
    echo "no user and mount namespaces here: skipped"
    exit 77
fi
exec unshare --user --map-root-user --mount sh -c '
    set -e
    keep=$(mktemp)
    mount --bind /dev/null "$keep"
    mount -t tmpfs -o mode=755 tmpfs /dev
    touch /dev/null
    mount --bind "$keep" /dev/null
    exec "$@"' sh "$@"
