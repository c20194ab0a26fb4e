#!/usr/bin/env bash
# A small disk for the tests, mounted from the Linux side (ctest runs as root):
#   tmpfs_disk.sh mount DIR SIZE                 a tmpfs of SIZE (e.g. 4m) that fills up
#   tmpfs_disk.sh mount DIR SIZE --read-only SUB the same holding folder SUB, remounted read-only so that even
#                                                root, under which wine runs here, cannot write to it
#   tmpfs_disk.sh unmount DIR
# A failed mount fails the fixture, and with it the tests that need the disk.
set -euo pipefail
action=${1:-}
dir=${2:-}

unmount() {
    if mountpoint -q "$dir"; then
        umount "$dir"
    fi
}

case "$action" in
    mount)
        size=$3
        mkdir -p "$dir"
        unmount
        mount -t tmpfs -o "size=$size" tmpfs "$dir"
        mountpoint -q "$dir"
        if [ "${4:-}" = --read-only ]; then
            mkdir "$dir/$5"
            mount -o remount,ro "$dir"
            if touch "$dir/$5/probe" 2>/dev/null; then
                echo "the disk at $dir still takes writes" >&2
                exit 1
            fi
        fi
        ;;
    unmount)
        unmount
        rmdir "$dir" 2>/dev/null || true
        ;;
    *)
        echo "usage: tmpfs_disk.sh mount DIR SIZE [--read-only SUBFOLDER] | unmount DIR" >&2
        exit 2
        ;;
esac
