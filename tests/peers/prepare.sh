#!/usr/bin/env bash
# Mounts a fresh tmpfs as the peer tests' work folder (thousands of one-byte parts come and go in no time there)
# and cuts files into it with GNU split, renaming the pieces to the program's part names (name.0, name.1, ... in
# decimal, no leading zeros). The originals go to a folder of their own, so the restorer finds nothing in its
# folder but the parts. A failed mount fails this setup and the tests that need it. cleanup.sh unmounts it.
set -euo pipefail
work=$1
mkdir -p "$work"
if mountpoint -q "$work"; then
    umount "$work"
fi
mount -t tmpfs -o size=64m tmpfs "$work"
mkdir -p "$work/cat" "$work/cat_originals" "$work/gnu_originals"

# name, size, piece size (bytes)
cut() {
    local name=$1 size=$2 piece=$3
    local dir="$work/gnu/$name"
    mkdir -p "$dir"
    head -c "$size" /dev/urandom >"$work/gnu_originals/$name"
    split -b "$piece" -d -a 5 "$work/gnu_originals/$name" "$dir/piece."
    local n
    for f in "$dir"/piece.*; do
        n=$((10#${f##*.}))
        mv "$f" "$dir/$name.$n"
    done
}
cut "origen.bin" 100003 7000     # 15 parts, the last one short: .10 to .14 come after .1 in a listing
cut "exacto.dat" 65536 4096      # 16 whole parts
cut "una parte.txt" 999 4096     # one part smaller than the piece size
