#!/usr/bin/env bash
# Makes a fresh work folder for the peer tests and cuts files there with GNU split, renaming the pieces to the
# program's part names (name.0, name.1, ... in decimal, no leading zeros). The originals go to a folder of their
# own, so the restorer finds nothing in its folder but the parts.
set -euo pipefail
work=$1
rm -rf "$work"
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
