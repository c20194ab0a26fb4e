#!/usr/bin/env bash
# Mounts (or unmounts) a 4 MiB tmpfs for the progress dialog's full-disk test. A failed mount fails the
# fixture, and with it the test that needs the disk.
set -euo pipefail
action=$1
dir=$2
case "$action" in
    mount)
        mkdir -p "$dir"
        if mountpoint -q "$dir"; then
            umount "$dir"
        fi
        mount -t tmpfs -o size=4m tmpfs "$dir"
        mountpoint -q "$dir"
        ;;
    unmount)
        if mountpoint -q "$dir"; then
            umount "$dir"
        fi
        rmdir "$dir" 2>/dev/null || true
        ;;
    *)
        echo "usage: small_disk.sh mount|unmount DIR" >&2
        exit 2
        ;;
esac
