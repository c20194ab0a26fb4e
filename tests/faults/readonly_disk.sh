#!/usr/bin/env bash
# Mounts (or unmounts) a small tmpfs that holds one folder and is then remounted read-only, so that even root,
# under which wine runs here, cannot write to it. A failed mount fails the fixture and the tests that need it.
set -euo pipefail
action=$1
dir=$2
case "$action" in
    mount)
        mkdir -p "$dir"
        if mountpoint -q "$dir"; then
            umount "$dir"
        fi
        mount -t tmpfs -o size=1m tmpfs "$dir"
        mkdir "$dir/destino"
        mount -o remount,ro "$dir"
        if touch "$dir/destino/probe" 2>/dev/null; then
            echo "the disk at $dir still takes writes" >&2
            exit 1
        fi
        ;;
    unmount)
        if mountpoint -q "$dir"; then
            umount "$dir"
        fi
        rmdir "$dir" 2>/dev/null || true
        ;;
    *)
        echo "usage: readonly_disk.sh mount|unmount DIR" >&2
        exit 2
        ;;
esac
