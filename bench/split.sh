#!/usr/bin/env bash
# Benchmark (run by hand, not a test): splits a 1 GiB file on tmpfs into parts of 1,509,949 and 681,574,400
# bytes with the 64-bit worker under wine64, side by side with GNU split -b on the same file in the same run.
# Prints the wall-time ratios and the worker's peak working set. Targets: <= 1.3x GNU split for the large
# parts, <= 1.6x for the small ones, peak working set < 32 MiB.
# Needs a build with the tests (scripts/build --tests); ROUNDS (default 3) runs per tool, best time kept.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
rounds=${ROUNDS:-3}
bench_exe="$root/build/win64/tests/splitter/split_bench.exe"
[ -x "$bench_exe" ] || cmake --build "$root/build/win64" --target split_bench >/dev/null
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

# Seconds of wall time for one command, best of $rounds, with a fresh output folder each time.
best_of() {
    local best="" t
    for _ in $(seq 1 "$rounds"); do
        rm -rf "$work/out" && mkdir "$work/out"
        /usr/bin/time -f "%e" -o "$work/time.txt" "$@" >"$work/last.txt" 2>/dev/null
        t=$(tail -1 "$work/time.txt")
        if [ -z "$best" ] || awk "BEGIN{exit !($t < $best)}"; then best=$t; cp "$work/last.txt" "$work/best.txt"; fi
    done
    rm -rf "$work/out"
    echo "$best"
}

printf '%-12s %10s %10s %10s %12s %8s %14s\n' "part bytes" "GNU s" "worker s" "in-run s" "ratio" "target" "peak WS MiB"
for size in 1509949 681574400; do
    gnu=$(best_of split -b "$size" -d -a 4 "$source_file" "$work/out/source.bin.")
    ours=$(best_of "$WINE64" "$bench_exe" "$(winpath "$source_file")" "$(winpath "$work/out")" "$size")
    line=$(cat "$work/best.txt")
    run=$(sed -n 's/.*run_seconds=\([0-9.]*\).*/\1/p' <<<"$line")
    peak=$(sed -n 's/.*peak_working_set_kib=\([0-9]*\).*/\1/p' <<<"$line")
    target=$([ "$size" -gt 100000000 ] && echo 1.3 || echo 1.6)
    printf '%-12s %10s %10s %10s %12s %8s %14s\n' "$size" "$gnu" "$ours" "$run" \
        "$(awk "BEGIN{printf \"%.2f\", $ours / $gnu}")" "$target" "$(awk "BEGIN{printf \"%.1f\", $peak / 1024}")"
done
echo "ratio: worker wall time (whole wine64 process) / GNU split wall time; in-run: the worker's run alone"
