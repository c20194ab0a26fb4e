#!/usr/bin/env bash
# Join benchmark: rejoining the parts of a 1 GiB file on tmpfs, side by side: cat; the floor (a bare
# open/read/write loop under the same wine); the 64-bit restorer's engine without and with the check of the file's
# size and CRC-32; and the real restorer as a whole process (no check data), clicked like a user, timed from the
# click's release to its box; and the "Unir" page's join (the set found from its first part and joined as the
# page does), checked by the restorer's size and CRC-32 and by a SHA-256 line beside the parts.
# Run by hand after scripts/build --tests (not a test); prints wall times, ratios, and peak memory.
#   bench/join.sh [runs]    (default 3 runs per measurement, the median is reported)
#   VS=<another checkout, built> also clicks that checkout's restorer (its dist/win64/restorer.exe) in the same
#   turns, so that two builds are compared side by side in one run.
# Targets: the clicked restorer at most 1.0 x cat with 2 parts and 1.5 x cat with about 700 parts; the check at
# most 1.1 x the join without it; peak memory under 32 MiB; the page's join at most 1.1 x the restorer's (its
# engine with the same check, and clicked).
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
export FRAGMO_VIRTUAL_DISPLAY=1
wine_display
wine_prefix
wine_server "$root/build/win64/tests/support/desktop_keeper.exe"

# The driver is built from the restorer's own engine sources, with the restorer's buffer size and optimisation:
# -Oz, and -O2 for the CRC.
mkdir -p "$work"
driver="$work/join_driver.exe"
cxx=(x86_64-w64-mingw32-g++-posix -std=c++20 -DWIN32_LEAN_AND_MEAN -DNOMINMAX -D_WIN32_WINNT=0x0601)
"${cxx[@]}" -O2 -c -o "$work/Crc32.o" "$root/src/common/Crc32.cpp"
"${cxx[@]}" -Oz -static -I"$root/src" -o "$driver" "$root/bench/join_driver.cpp" "$root/src/restorer/join.cpp" \
    "$root/src/restorer/part_set.cpp" "$root/src/restorer/text.cpp" "$root/src/restorer/pending_file.cpp" \
    "$work/Crc32.o" -lpsapi
floor="$work/join_floor.exe"
"${cxx[@]}" -O2 -static -o "$floor" "$root/bench/join_floor.cpp"
steps="$work/join_steps.exe"
"${cxx[@]}" -O2 -static -o "$steps" "$root/bench/join_steps.cpp"
page="$root/build/win64/tests/splitter/join_page_bench.exe"
clicker="$work/join_click.exe"
# The clicker drives the restorer with the tests' helpers, which stand on the thin Win32 layer of the build.
"${cxx[@]}" -O2 -static -I"$root/tests/support" -I"$root/src" -DFRAGMO_DIST_DIR="\"$root/dist/win64\"" \
    -o "$clicker" "$root/bench/join_click.cpp" "$root/build/win64/src/winui/libwinui.a" \
    -lcomctl32 -lcomdlg32 -lshell32 -lole32 -loleaut32 -luuid -lgdi32 -luser32 -luxtheme -lshlwapi -loleacc

echo "making a 1 GiB file in $work"
head -c "$size" /dev/urandom >"$work/$name"
# The size and CRC-32 a restorer with check data carries, taken by zlib.
crc=$(python3 -c 'import sys, zlib
crc = 0
with open(sys.argv[1], "rb") as f:
    for block in iter(lambda: f.read(1 << 24), b""):
        crc = zlib.crc32(block, crc)
print("%08x" % crc)' "$work/$name")
sha256_line=$(cd "$work" && sha256sum "$name")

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

other_template=
if [ -n "${VS:-}" ]; then
    other_template="$VS/dist/win64/restorer.exe"
    [ -f "$other_template" ] || { echo "VS: no $other_template (build that checkout)" >&2; exit 2; }
fi

# Writes a restorer for $2 parts of $name into folder $1, patched in its three fields only (no check data), or
# with $3 and $4 also in its check block (the size and the CRC-32 in hex).
make_restorer() {
    python3 - "${template:-$root/dist/win64/restorer.exe}" "$1/${restorer_file:-Restaurador de $name.exe}" "$name" "$2" \
        "${3:-}" "${4:-}" <<'PY'
import struct, sys
image = bytearray(open(sys.argv[1], "rb").read())
if sys.argv[5]:
    image[7608:7640] = b"FXLCHECK" + struct.pack("<IIQII", 1, 0, int(sys.argv[5]), int(sys.argv[6], 16), 0)
name = sys.argv[3].encode("ascii")
title = b"Restaurador de " + name
image[6221:6221 + len(title) + 1] = title + b"\0"
image[7084:7084 + len(name) + 1] = name + b"\0"
image[7597:7601] = struct.pack("<i", int(sys.argv[4]))
open(sys.argv[2], "wb").write(image)
PY
}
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
    local cat_times=() floor_times=() engine_times=() checked_times=() click_times=() wine_times=() peaks=() rss=()
    local page_crc_times=() page_sha_times=() other_times=()
    local seconds=
    make_restorer "$folder" "$count"
    [ -n "$other_template" ] && template=$other_template restorer_file="Otro restaurador.exe" make_restorer "$folder" "$count"
    local windows_folder="Z:${folder//\//\\}"
    # One run of the floor loop and one of the clicked restorer, each leaving its time in $seconds.
    run_floor() {
        rm -f "$folder/$name"
        timed "$folder" "$WINE64" "$floor" "$name" "$count" >/dev/null
        cmp -s "$folder/$name" "$work/$name" || { echo "the floor loop made a different file" >&2; exit 1; }
        seconds=$(sed -n 's/.*floor_seconds=\([0-9.]*\).*/\1/p' "$work/cmd.out")
    }
    run_click() {
        rm -f "$folder/$name"
        timed "$folder" "$WINE64" "$clicker" "$windows_folder\\${1:-Restaurador de $name.exe}" "$windows_folder" \
            >/dev/null || { echo "the clicked restorer failed: $(cat "$work/cmd.out")" >&2; exit 1; }
        cmp -s "$folder/$name" "$work/$name" || { echo "the restorer made a different file" >&2; exit 1; }
        seconds=$(sed -n 's/.*click_seconds=\([0-9.]*\).*/\1/p' "$work/cmd.out")
    }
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
    # One run of the page's join, its time left in $seconds: with the restorer's check block beside the parts
    # ("crc"), or with the SHA-256 line too ("sha256"), which it takes first.
    run_page() {
        local kind=$1
        rm -f "$folder/$name" "$folder/$name.sha256"
        make_restorer "$folder" "$count" "$size" "$crc"
        [ "$kind" = sha256 ] && printf '%s\n' "$sha256_line" >"$folder/$name.sha256"
        timed "$folder" "$WINE64" "$page" "$name.0" >/dev/null ||
            { echo "the page's join failed: $(cat "$work/cmd.out")" >&2; exit 1; }
        cmp -s "$folder/$name" "$work/$name" || { echo "the page's join made a different file" >&2; exit 1; }
        local want=1
        [ "$kind" = sha256 ] && want=0
        grep -q "check=$want end=0" "$work/cmd.out" || { echo "the page did not verify: $(cat "$work/cmd.out")" >&2; exit 1; }
        seconds=$(sed -n 's/.*page_seconds=\([0-9.]*\).*/\1/p' "$work/cmd.out")
        rm -f "$folder/$name.sha256"
        make_restorer "$folder" "$count"
    }
    for ((r = 0; r < runs; r++)); do
        rm -f "$folder/$name"
        read -r t _ < <(timed "$folder" sh -c 'cat "$@" > '"$name" sh "${parts[@]}")
        cat_times+=("$t")
        cmp -s "$folder/$name" "$work/$name" || { echo "cat made a different file" >&2; exit 1; }
        run_floor && floor_times+=("$seconds")
        run_click && click_times+=("$seconds")
        [ -n "$other_template" ] && run_click "Otro restaurador.exe" && other_times+=("$seconds")
        # The two engine runs take turns first, so neither always meets a warmer cache.
        if ((r % 2 == 0)); then
            run_engine && engine_times+=("$seconds")
            run_engine "$size" "$crc" && checked_times+=("$seconds")
        else
            run_engine "$size" "$crc" && checked_times+=("$seconds")
            run_engine && engine_times+=("$seconds")
        fi
        run_page crc && page_crc_times+=("$seconds")
        run_page sha256 && page_sha_times+=("$seconds")
    done
    local cat_t floor_t click_t engine_t checked_t peak max_rss
    cat_t=$(printf '%s\n' "${cat_times[@]}" | median)
    floor_t=$(printf '%s\n' "${floor_times[@]}" | median)
    click_t=$(printf '%s\n' "${click_times[@]}" | median)
    printf '%-10s parts=%-4d cat=%6.3fs  floor=%6.3fs (%.2fx cat)  restorer clicked=%6.3fs (%.2fx cat, %.2fx floor)\n' \
        "$label" "$count" "$cat_t" "$floor_t" "$(ratio "$floor_t" "$cat_t")" "$click_t" "$(ratio "$click_t" "$cat_t")" \
        "$(ratio "$click_t" "$floor_t")"
    if [ -n "$other_template" ]; then
        local other_t
        other_t=$(printf '%s\n' "${other_times[@]}" | median)
        printf '%-10s the other checkout'"'"'s restorer clicked=%6.3fs (this one %.2fx it; every run: %s)\n' "" \
            "$other_t" "$(ratio "$click_t" "$other_t")" "${other_times[*]}"
    fi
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
    printf '%-10s every run: cat %s | floor %s | clicked %s | engine %s | with check %s\n' "" "${cat_times[*]}" \
        "${floor_times[*]}" "${click_times[*]}" "${engine_times[*]}" "${checked_times[*]}"
    printf '%-10s peak working set of the engine %d KiB (%.1f MiB); max RSS of the wine process %d KiB\n' \
        "" "$peak" "$(ratio "$peak" 1024)" "$max_rss"
    local page_crc_t page_sha_t
    page_crc_t=$(printf '%s\n' "${page_crc_times[@]}" | median)
    page_sha_t=$(printf '%s\n' "${page_sha_times[@]}" | median)
    printf '%-10s page: with the restorer'"'"'s CRC-32=%6.3fs (%.2fx the engine with check, %.2fx clicked)  with SHA-256=%6.3fs (%.2fx, %.2fx)\n' \
        "$label" "$page_crc_t" "$(ratio "$page_crc_t" "$checked_t")" "$(ratio "$page_crc_t" "$click_t")" "$page_sha_t" \
        "$(ratio "$page_sha_t" "$checked_t")" "$(ratio "$page_sha_t" "$click_t")"
    printf '%-10s every run: page with CRC-32 %s | page with SHA-256 %s\n' "" "${page_crc_times[*]}" "${page_sha_times[*]}"
    # Each step's cost on its own, beside the bare loop with 1 MiB (and 256 KiB, 4 MiB) buffers.
    rm -f "$folder/$name"
    timed "$folder" "$WINE64" "$steps" "$name" "$count" >/dev/null
    printf '%-10s steps: %s\n' "" "$(cat "$work/cmd.out")"
    rm -rf "$folder"
}

# The clicked restorer's fixed cost: a restore of no parts still makes its (empty) file and shows its box.
fixed_cost() {
    local folder="$work/none" times=() r
    mkdir -p "$folder"
    make_restorer "$folder" 0
    for ((r = 0; r < runs; r++)); do
        rm -f "$folder/$name"
        timed "$folder" "$WINE64" "$clicker" "Z:${folder//\//\\}\\Restaurador de $name.exe" "Z:${folder//\//\\}" \
            >/dev/null || { echo "the clicked restorer failed: $(cat "$work/cmd.out")" >&2; exit 1; }
        times+=("$(sed -n 's/.*click_seconds=\([0-9.]*\).*/\1/p' "$work/cmd.out")")
    done
    printf '%-10s restorer clicked with no parts (click to box): %6.3fs (every run: %s)\n' "fixed" \
        "$(printf '%s\n' "${times[@]}" | median)" "${times[*]}"
    rm -rf "$folder"
}

echo "runs per measurement: $runs (median)"
fixed_cost
measure two $((size / 2))
measure about700 $(((size + 699) / 700))
