#!/usr/bin/env bash
# A FAT32 stick for the tests: an image file formatted with mkfs.vfat and mounted from the Linux side (ctest runs
# as root): through the kernel's vfat with a loop device, names in UTF-8, or, on a kernel without vfat, through
# fusefat, the same format in user space (long names in ASCII only).
#   vfat_disk.sh mount DIR SIZE     (SIZE for truncate, e.g. 64M; FAT32 wants 33M at least)
#   vfat_disk.sh unmount DIR
# A disk of gigabytes gets clusters of 32 KiB, as a stick of that size would, which also keeps fusefat's writes
# of a file of 4 GiB fast. A test that made the image a wine drive leaves its device link behind; it goes here.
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
        # A run that was killed may have left files in the bare folder, where fusefat will not mount.
        if ! mountpoint -q "$dir"; then
            rm -rf "$dir"
            mkdir -p "$dir"
        fi
        rm -f "$image"
        truncate -s "$3" "$image"
        cluster=()
        case "$3" in *G) cluster=(-s 64) ;; esac
        mkfs.vfat -F 32 "${cluster[@]}" -n FRAGMO "$image" >/dev/null
        if grep -qw vfat /proc/filesystems; then
            mount -o loop,utf8 "$image" "$dir"
        else
            fusefat -o rw+ "$image" "$dir" >/dev/null 2>&1 || true
        fi
        mountpoint -q "$dir"
        case "$(findmnt -n -o FSTYPE "$dir")" in
            vfat | fuse.fusefat) ;;
            *) echo "$dir is not a FAT32 disk" >&2; exit 1 ;;
        esac
        ;;
    unmount)
        unmount
        if [ -n "${WINEPREFIX:-}" ] && [ -d "$WINEPREFIX/dosdevices" ]; then
            for link in "$WINEPREFIX"/dosdevices/?: "$WINEPREFIX"/dosdevices/?::; do
                case "$(readlink "$link" 2>/dev/null || true)" in
                    "$image" | "$dir") rm -f "$link" ;;
                esac
            done
        fi
        rm -f "$image"
        rmdir "$dir" 2>/dev/null || true
        ;;
    *)
        echo "usage: vfat_disk.sh mount DIR SIZE | unmount DIR" >&2
        exit 2
        ;;
esac
