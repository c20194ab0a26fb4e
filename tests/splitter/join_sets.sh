#!/usr/bin/env bash
# Makes the join tests' sets with GNU tools: a file cut by GNU split into fixed-width pieces numbered from 1
# (name.001, name.002, ...) and the line sha256sum writes for it, beside them; the original goes to a folder of
# its own. Removes the folder again with "clean".
set -euo pipefail
work=$1
if [ "${2:-}" = clean ]; then
    rm -rf "$work"
    exit 0
fi
rm -rf "$work"
mkdir -p "$work/gnu" "$work/original"
head -c 250000 /dev/urandom >"$work/original/datos.bin"
(cd "$work/original" && split -b 100000 -d -a 3 --numeric-suffixes=1 datos.bin ../gnu/datos.bin. &&
    sha256sum datos.bin >../gnu/datos.bin.sha256)
