#!/usr/bin/env bash
# Joins the parts the splitter wrote for every test file with GNU cat, in numeric order (name.0 name.1 ...
# name.10 ...), and compares the result with the original byte for byte.
set -euo pipefail
work=$1
checked=0
for original in "$work"/cat_originals/*; do
    name=${original##*/}
    parts=()
    n=0
    while [ -e "$work/cat/$name.$n" ]; do
        parts+=("$work/cat/$name.$n")
        n=$((n + 1))
    done
    if [ -s "$original" ] && [ "$n" -eq 0 ]; then
        echo "no parts for $name" >&2
        exit 1
    fi
    if ! cat -- "${parts[@]}" </dev/null | cmp -s - "$original"; then
        echo "the $n parts of $name joined by cat differ from the original" >&2
        exit 1
    fi
    echo "$name: $n parts joined by cat equal the original"
    checked=$((checked + 1))
done
if [ "$checked" -eq 0 ]; then
    echo "no test files were split" >&2
    exit 1
fi
