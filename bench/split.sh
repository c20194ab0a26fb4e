#!/usr/bin/env bash
# Benchmark (run by hand, not a test): splits a 1 GiB file on tmpfs into parts of 1,509,949 and 681,574,400
# bytes three ways in the same run: GNU split -b, the floor (a bare CreateFileW/ReadFile/WriteFile/CloseHandle
# loop under the same wine64, what wine's per-file cost alone takes) and the 64-bit worker under wine64, CRC-32,
# SHA-256 (on its own thread) and progress included; and hashes the same file with sha256sum and openssl dgst
# -sha256. The wine figures are the time inside the process, without wine's start.
# Targets: small parts at most 1.15x the floor; large parts at most 1.0x GNU split; the worker at most 1.1x the
# slower of GNU split and openssl's SHA-256 ("vs slower"); peak working set < 32 MiB.
# Needs a build with the tests (scripts/build --tests); ROUNDS (default 5) runs per tool, the median is kept.
# VS=<another checkout, built with its tests> also runs that checkout's worker in the same turns, so that two builds
# are compared side by side in one run ("other s", and "vs other" the ratio of this one's time to it).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
rounds=${ROUNDS:-5}
build="$root/build/win64"
bench_exe="$build/tests/splitter/split_bench.exe"
floor_exe="$build/tests/splitter/split_floor.exe"
[ -x "$bench_exe" ] && [ -x "$floor_exe" ] || cmake --build "$build" --target split_bench split_floor >/dev/null
other_exe=
if [ -n "${VS:-}" ]; then
    other_exe="$VS/build/win64/tests/splitter/split_bench.exe"
    [ -x "$other_exe" ] || { echo "VS: no $other_exe (build that checkout with scripts/build --tests)" >&2; exit 2; }
fi
block=$((1024 * 1024)) # the worker's copy block
source "$root/scripts/lib/wine.sh"
trap 'rm -rf "$work"; wine_cleanup' EXIT
wine_lock
export FRAGMO_VIRTUAL_DISPLAY=1
wine_display
wine_prefix
wine_server

work=$(mktemp -d /dev/shm/fragmo_bench.XXXXXX)
source_file="$work/source.bin"
head -c $((1024 * 1024 * 1024)) /dev/urandom >"$source_file"
winpath() { echo "Z:${1//\//\\}"; }

# One run of a command with a fresh output folder: prints its wall seconds and keeps its output in last.txt.
run_once() {
    rm -rf "$work/out" && mkdir "$work/out"
    /usr/bin/time -f "%e" -o "$work/time.txt" "$@" >"$work/last.txt" 2>/dev/null
    tail -1 "$work/time.txt"
}
field() { sed -n "s/.*$1=\([0-9.]*\).*/\1/p" "$work/last.txt"; }
median() { sort -g | awk '{v[NR]=$1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

printf '%-10s %9s %9s %9s %9s %9s %9s %9s %9s %10s %9s' "part bytes" "GNU s" "floor s" "worker s" "wine wall" \
    "sha256sum" "openssl" "vs floor" "vs GNU" "vs slower" "peak MiB"
[ -n "$other_exe" ] && printf ' %9s %9s' "other s" "vs other"
printf '\n'
for size in 1509949 681574400; do
    gnu=() floor=() ours=() wall=() sums=() ssl=() other=() peak=0
    # The three tools take turns, so that the machine's noise falls on all of them alike.
    for _ in $(seq 1 "$rounds"); do
        gnu+=("$(run_once split -b "$size" -d -a 4 "$source_file" "$work/out/source.bin.")")
        run_once "$WINE64" "$floor_exe" "$(winpath "$source_file")" "$(winpath "$work/out")" "$size" "$block" >/dev/null
        floor+=("$(field run_seconds)")
        wall+=("$(run_once "$WINE64" "$bench_exe" "$(winpath "$source_file")" "$(winpath "$work/out")" "$size")")
        ours+=("$(field run_seconds)")
        if [ -n "$other_exe" ]; then
            run_once "$WINE64" "$other_exe" "$(winpath "$source_file")" "$(winpath "$work/out")" "$size" >/dev/null
            other+=("$(field run_seconds)")
        fi
        p=$(field peak_working_set_kib)
        [ "$p" -gt "$peak" ] && peak=$p
        sums+=("$(run_once sha256sum "$source_file")")
        ssl+=("$(run_once openssl dgst -sha256 "$source_file")")
    done
    g=$(printf '%s\n' "${gnu[@]}" | median)
    f=$(printf '%s\n' "${floor[@]}" | median)
    o=$(printf '%s\n' "${ours[@]}" | median)
    w=$(printf '%s\n' "${wall[@]}" | median)
    h=$(printf '%s\n' "${sums[@]}" | median)
    l=$(printf '%s\n' "${ssl[@]}" | median)
    slower=$(awk "BEGIN{print ($g > $l) ? $g : $l}")
    target=$([ "$size" -gt 100000000 ] && echo "GNU <= 1.0" || echo "floor <= 1.15")
    printf '%-10s %9.3f %9.3f %9.3f %9.3f %9.3f %9.3f %9s %9s %10s %9.1f' \
        "$size" "$g" "$f" "$o" "$w" "$h" "$l" \
        "$(awk "BEGIN{printf \"%.2fx\", $o / $f}")" "$(awk "BEGIN{printf \"%.2fx\", $o / $g}")" \
        "$(awk "BEGIN{printf \"%.2fx\", $o / $slower}")" "$(awk "BEGIN{print $peak / 1024}")"
    if [ -n "$other_exe" ]; then
        v=$(printf '%s\n' "${other[@]}" | median)
        printf ' %9.3f %9s' "$v" "$(awk "BEGIN{printf \"%.2fx\", $o / $v}")"
    fi
    printf '   targets: %s, slower <= 1.1\n' "$target"
    [ -n "$other_exe" ] && echo "           every run: worker ${ours[*]} | other ${other[*]}"
done
echo "median of $rounds rounds; worker and floor: time inside the wine64 process; wine wall: the worker's whole process;"
echo "sha256sum, openssl: the same file hashed; vs slower: the worker against the slower of GNU split and openssl"
