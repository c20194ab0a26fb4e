#!/usr/bin/env bash
# A FAT32 stick for the tests: an image file formatted with mkfs.vfat and loop-mounted from the Linux side
# (ctest runs as root), names in UTF-8.
#   vfat_disk.sh mount DIR SIZE     (SIZE for truncate, e.g. 64M; FAT32 wants 33M at least)
#   vfat_disk.sh unmount DIR
# A failed mount fails the fixture, and with it the tests that need the disk.
set -euo pipefail
action=${1:-}
dir=${2:-}
image="$dir.img"

unmount() {
    if mountpoint -q "$dir"; then
        umount "$dir"
    fi
}

case "$action" in
    mount)
        mkdir -p "$dir"
        unmount
        rm -f "$image"
        truncate -s "$3" "$image"
        mkfs.vfat -F 32 -n FRAGMO "$image" >/dev/null
        mount -o loop,utf8 "$image" "$dir"
        mountpoint -q "$dir"
        [ "$(findmnt -n -o FSTYPE "$dir")" = vfat ]
        ;;
    unmount)
        unmount
        rm -f "$image"
        rmdir "$dir" 2>/dev/null || true
        ;;
    *)
        echo "usage: vfat_disk.sh mount DIR SIZE | unmount DIR" >&2
        exit 2
        ;;
esac
