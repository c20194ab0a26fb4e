#!/usr/bin/env bash
# The last stage of the test command: the shipped 32-bit programs, dist/win32/FragmoXL.exe and its restorer,
# run under 32-bit wine (through qemu-i386, see scripts/lib/win32.sh) in a virtual desktop under Xvfb, worked by
# the 64-bit driver of the test build (shipped_pair_test.exe) in the same wineserver. The CRC-32's two ways are
# each taken on a processor model of their own, and a 32-bit probe linked with the restorer's CRC object shows
# which way that model takes.
# Needs `scripts/build --tests`. Each case has a time limit, and the whole stage one more; a failed case is named
# at the end and leaves its screenshots in build/win32-stage/screenshots/.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/scripts/lib/wine.sh"
source "$root/scripts/lib/win32.sh"
win32_namespace "$@"

stage=$root/build/win32-stage
driver=$root/build/win64/tests/win32/shipped_pair_test.exe
probe=$root/build/win32/tests/win32/crc_probe.exe
keeper=$root/build/win64/tests/support/desktop_keeper.exe
for needed in "$root/dist/win32/FragmoXL.exe" "$root/dist/win32/FragmoXL.com" "$root/dist/win32/restorer.exe" "$driver" "$probe" "$keeper"; do
    [ -f "$needed" ] || { echo "win32: $needed is missing (scripts/build --tests makes it)" >&2; exit 1; }
done

# The processor models: one without PCLMULQDQ (the CRC's tables) and one with it (its folding).
table_cpu=qemu32
folding_cpu=Westmere

big=$stage/big
stage_start=$SECONDS
cleanup() {
    wine_cleanup
    if mountpoint -q "$big" 2>/dev/null; then
        umount "$big" || true
    fi
}
trap cleanup EXIT
# A screenshot of the whole display, for a case that ran out of time before it could take its own.
screenshot() {
    xwd -root -silent -display "$DISPLAY" 2>/dev/null | convert xwd:- "$stage/screenshots/$1.png" 2>/dev/null || true
}

rm -rf "$stage/screenshots" "$stage/parts" "$stage/display"
mkdir -p "$stage/screenshots" "$stage/parts" "$big"

# Whatever hangs where no case's own limit reaches (the lock, the prefix, the server) ends the stage, pictured
# first: this script is the namespace's first process, so it takes only the signals it handles; the others are
# killed outright, and the namespace takes every process with it when this script ends.
current="the start"
trap 'echo "win32: FAILED $current: the stage ran out of time" >&2; exit 1' TERM
(
    sleep "${FRAGMO_WIN32_LIMIT:-1500}"
    if [ -f "$stage/display" ]; then
        DISPLAY=$(cat "$stage/display") screenshot stage-out-of-time
    fi
    kill -TERM $$
    kill -KILL -1
) &

win32_binfmt
export WINEPREFIX=$root/build/wineprefix32 FRAGMO_VIRTUAL_DISPLAY=1
wine_display
echo "$DISPLAY" >"$stage/display"
wine_lock
win32_prefix
wine_server "$keeper"
echo "win32: $("$FRAGMO_QEMU_I386" --version | head -n 1), prefix ready after $((SECONDS - stage_start)) s"

passed=0
failed=()

# A screenshot of the whole display, for a case that ran out of time before it could take its own.
screenshot() {
    xwd -root -silent -display "$DISPLAY" 2>/dev/null | convert xwd:- "$stage/screenshots/$1.png" 2>/dev/null || true
}

# A case over: counted, and when it failed named, pictured and followed by a fresh wine session, so that a
# program it left behind cannot disturb the next one.
verdict() {
    local label=$1 status=$2 started=$3
    if ((status == 0)); then
        passed=$((passed + 1))
        echo "win32: passed $label ($((SECONDS - started)) s)"
        return
    fi
    failed+=("$label")
    ((status == 124 || status == 137)) && echo "win32: $label ran out of time" >&2
    screenshot "$label-end"
    echo "win32: FAILED $label ($((SECONDS - started)) s)" >&2
    "$WINESERVER" -k >/dev/null 2>&1 || true
    wine_server "$keeper"
}

# run_probe CPU WAY: the probe on that processor model must take that way and give "123456789" its check value.
run_probe() {
    local cpu=$1 way=$2 label="crc-probe-$1" started=$SECONDS status=0 output
    current=$label
    output=$(QEMU_CPU=$cpu timeout -k 5 60 "$WINE64" "$probe" </dev/null 2>&1 | tr -d '\r') || status=$?
    echo "$output" | sed "s/^/win32: $label: /"
    if ((status == 0)); then
        grep -qx "path: $way" <<<"$output" || { echo "win32: $label took another way than $way" >&2; status=1; }
        grep -qx "check: cbf43926" <<<"$output" || { echo "win32: $label: wrong check value" >&2; status=1; }
    fi
    verdict "$label" "$status" "$started"
}

# run_case CPU LIMIT NAME [VARIABLE=VALUE...]: one case of the driver on that processor model.
run_case() {
    local cpu=$1 limit=$2 name=$3 label="$1-$3" started=$SECONDS status=0
    current=$label
    shift 3
    set +e
    env QEMU_CPU="$cpu" FRAGMO_SCREENSHOTS="$stage/screenshots" FRAGMO_STAGE_PARTS="$stage/parts" "$@" \
        timeout -k 10 "$limit" "$WINE64" "$driver" --gtest_filter="ShippedPair.$name" </dev/null 2>&1 |
        sed "s/^/win32: /"
    status=${PIPESTATUS[0]}
    set -e
    verdict "$label" "$status" "$started"
}

run_probe "$table_cpu" table
run_probe "$folding_cpu" folding

# The split, the restore and the damaged restore, once on each processor model: each way of the CRC-32 is taken
# by the shipped splitter and by its restorer.
for cpu in "$table_cpu" "$folding_cpu"; do
    run_case "$cpu" 180 TheSplitterSplitsAFileNamedOnItsCommandLineAndRecordsItsSizeAndCrc
    run_case "$cpu" 180 TheRestorerClickedRebuildsTheFileAndSaysItIsVerified
    run_case "$cpu" 180 TheRestorerRefusesAPartWithAFlippedByteAndLeavesNothing
done

# 4.5 GiB on a tmpfs of its own: the parts and the rebuilt file, never both whole at once beyond 9 GiB.
if mount -t tmpfs -o size=10g tmpfs "$big"; then
    run_case "$folding_cpu" 900 AFileOf4_5GiBIsSplitIntoPartsOf4GiBLessOneByteAndRebuilt FRAGMO_BIG_DISK="$big"
    umount "$big"
else
    failed+=("big-file-disk")
    echo "win32: FAILED big-file-disk: no tmpfs at $big" >&2
fi

# A name the ANSI code page cannot spell, split and rebuilt; the restorer of the split above from the keyboard.
run_case "$table_cpu" 180 ANameOutsideTheAnsiCodePageIsSplitAndRebuiltUnderThatName
run_case "$folding_cpu" 180 TheRestorerFromTheKeyboardRestoresOnEnterAndLeavesOnEsc
# The console program that ships, as a script runs it: a split and a join, each with exit code 0.
run_case "$table_cpu" 240 TheConsoleProgramSplitsAndJoinsWithExitCodeZero

for picture in "$stage"/screenshots/*.bmp; do
    [ -f "$picture" ] && convert "$picture" "${picture%.bmp}.png" 2>/dev/null && rm -f "$picture"
done
rm -rf "$stage/parts"
echo "win32: the stage took $((SECONDS - stage_start)) s"
if ((${#failed[@]})); then
    echo "win32: failed: ${failed[*]}; screenshots in build/win32-stage/screenshots/" >&2
fi
echo "win32: $passed passed, ${#failed[@]} failed"
((${#failed[@]} == 0))
