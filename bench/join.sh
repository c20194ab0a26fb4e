#!/usr/bin/env bash
# Join benchmark: the 64-bit restorer's engine against cat, rejoining the parts of a 1 GiB file on tmpfs, without
# and with the check of the file's size and CRC-32 (as a restorer with check data runs it), side by side.
# Run by hand (not a test); prints wall times, ratios to cat and between the two, and peak memory.
#   bench/join.sh [runs]    (default 3 runs per measurement, the median is reported)
# Targets: at most 1.15 x cat with 2 parts, 1.8 x cat with about 700 parts, the check at most 1.1 x the join
# without it, peak memory under 32 MiB.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-3}
work=/dev/shm/fragmo-join-bench.$$
name=datos.bin
size=$((1024 * 1024 * 1024))

source "$root/scripts/lib/wine.sh"
cleanup() {
    rm -rf "$work"
    wine_cleanup
}
trap cleanup EXIT
wine_lock
wine_prefix
wine_server

# The driver is built from the restorer's own engine sources, with the restorer's buffer size and optimisation:
# -Oz, and -O2 for the CRC.
mkdir -p "$work"
driver="$work/join_driver.exe"
cxx=(x86_64-w64-mingw32-g++-posix -std=c++20 -DWIN32_LEAN_AND_MEAN -DNOMINMAX -D_WIN32_WINNT=0x0601)
"${cxx[@]}" -O2 -c -o "$work/Crc32.o" "$root/src/common/Crc32.cpp"
"${cxx[@]}" -Oz -static -I"$root/src" -o "$driver" "$root/bench/join_driver.cpp" "$root/src/restorer/join.cpp" \
    "$root/src/restorer/part_set.cpp" "$root/src/restorer/text.cpp" "$root/src/restorer/pending_file.cpp" \
    "$work/Crc32.o" -lpsapi

echo "making a 1 GiB file in $work"
head -c "$size" /dev/urandom >"$work/$name"
# The size and CRC-32 a restorer with check data carries, taken by zlib.
crc=$(python3 -c 'import sys, zlib
crc = 0
with open(sys.argv[1], "rb") as f:
    for block in iter(lambda: f.read(1 << 24), b""):
        crc = zlib.crc32(block, crc)
print("%08x" % crc)' "$work/$name")

# Cuts the file into parts of $1 bytes named name.0, name.1, ... in folder $2; prints the count.
cut_parts() {
    local part_size=$1 folder=$2
    mkdir -p "$folder"
    split -b "$part_size" -d -a 4 "$work/$name" "$folder/$name.x"
    local count=0 f
    for f in $(ls "$folder" | grep "^$name\.x" | sort); do
        mv "$folder/$f" "$folder/$name.$count"
        count=$((count + 1))
    done
    echo "$count"
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { print a / b }'; }
median() { sort -n | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }

# Prints "<wall seconds> <max rss KiB>" of one command run in folder $1.
timed() {
    local folder=$1
    shift
    (cd "$folder" && /usr/bin/time -f "%e %M" -o "$work/time.out" "$@" >"$work/cmd.out")
    cat "$work/time.out"
}

measure() {
    local label=$1 part_size=$2
    local folder="$work/$label"
    local count
    count=$(cut_parts "$part_size" "$folder")
    local parts=()
    for ((i = 0; i < count; i++)); do parts+=("$name.$i"); done
    local cat_times=() engine_times=() checked_times=() wine_times=() peaks=() rss=() seconds=
    # One engine run, its time left in $seconds: the check's arguments (none, or the size and CRC-32) follow.
    run_engine() {
        local t m
        rm -f "$folder/$name"
        read -r t m < <(timed "$folder" "$WINE64" "$driver" "$name" "$count" "$@")
        wine_times+=("$t")
        rss+=("$m")
        peaks+=("$(sed -n 's/.*peak_working_set_kib=\([0-9]*\).*/\1/p' "$work/cmd.out")")
        cmp -s "$folder/$name" "$work/$name" || { echo "the engine made a different file" >&2; exit 1; }
        if [ $# -gt 0 ]; then
            grep -q "verified=1" "$work/cmd.out" || { echo "the engine did not verify the file" >&2; exit 1; }
        fi
        seconds=$(sed -n 's/.*engine_seconds=\([0-9.]*\).*/\1/p' "$work/cmd.out")
    }
    for ((r = 0; r < runs; r++)); do
        rm -f "$folder/$name"
        read -r t _ < <(timed "$folder" sh -c 'cat "$@" > '"$name" sh "${parts[@]}")
        cat_times+=("$t")
        cmp -s "$folder/$name" "$work/$name" || { echo "cat made a different file" >&2; exit 1; }
        # The two engine runs take turns first, so neither always meets a warmer cache.
        if ((r % 2 == 0)); then
            run_engine && engine_times+=("$seconds")
            run_engine "$size" "$crc" && checked_times+=("$seconds")
        else
            run_engine "$size" "$crc" && checked_times+=("$seconds")
            run_engine && engine_times+=("$seconds")
        fi
    done
    local cat_t engine_t checked_t peak max_rss
    cat_t=$(printf '%s\n' "${cat_times[@]}" | median)
    engine_t=$(printf '%s\n' "${engine_times[@]}" | median)
    checked_t=$(printf '%s\n' "${checked_times[@]}" | median)
    peak=$(printf '%s\n' "${peaks[@]}" | sort -n | tail -1)
    max_rss=$(printf '%s\n' "${rss[@]}" | sort -n | tail -1)
    printf '%-10s parts=%-4d cat=%6.3fs  engine=%6.3fs (%.2fx cat)  with check=%6.3fs (%.2fx cat, %.2fx without)\n' \
        "$label" "$count" "$cat_t" "$engine_t" "$(ratio "$engine_t" "$cat_t")" "$checked_t" \
        "$(ratio "$checked_t" "$cat_t")" "$(ratio "$checked_t" "$engine_t")"
    local cat_b engine_b checked_b
    cat_b=$(printf '%s\n' "${cat_times[@]}" | sort -n | head -1)
    engine_b=$(printf '%s\n' "${engine_times[@]}" | sort -n | head -1)
    checked_b=$(printf '%s\n' "${checked_times[@]}" | sort -n | head -1)
    printf '%-10s best of %d: cat=%6.3fs  engine=%6.3fs (%.2fx cat)  with check=%6.3fs (%.2fx cat, %.2fx without)\n' \
        "" "$runs" "$cat_b" "$engine_b" "$(ratio "$engine_b" "$cat_b")" "$checked_b" "$(ratio "$checked_b" "$cat_b")" \
        "$(ratio "$checked_b" "$engine_b")"
    printf '%-10s every run: cat %s | engine %s | with check %s\n' "" "${cat_times[*]}" "${engine_times[*]}" \
        "${checked_times[*]}"
    printf '%-10s peak working set of the engine %d KiB (%.1f MiB); max RSS of the wine process %d KiB\n' \
        "" "$peak" "$(ratio "$peak" 1024)" "$max_rss"
    rm -rf "$folder"
}

echo "runs per measurement: $runs (median)"
measure two $((size / 2))
measure about700 $(((size + 699) / 700))
