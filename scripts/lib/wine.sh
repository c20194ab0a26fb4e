# Sourced by the scripts: a private wine prefix, a virtual display and one persistent wineserver.
# Everything started here is stopped by wine_cleanup, which the callers put on an EXIT trap.

FRAGMO_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
export WINEPREFIX=${WINEPREFIX:-$FRAGMO_ROOT/build/wineprefix}
export WINEDEBUG=${WINEDEBUG:--all}
# No mono or gecko: nothing here needs them and their installers would ask for a download.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=;winemenubuilder.exe=d}
WINE64=/usr/lib/wine/wine64
WINESERVER=/usr/lib/wine/wineserver64

_fragmo_xvfb_pid=

# One user of the prefix at a time: its wineserver, desktop and display are shared by everything in it.
wine_lock() {
    mkdir -p "$WINEPREFIX/.."
    exec 9>"$WINEPREFIX.lock"
    flock 9
}

# The programs run in a virtual desktop: with no window manager on the display, wine would wait about two
# seconds on every window that hides, and the desktop gives screenshots a stable background. It is as large as
# the display, which has room for the main window at 200 %.
FRAGMO_DESKTOP_SIZE=${FRAGMO_DESKTOP_SIZE:-2048x1536}

# The prefix is made once; what it is set to is redone when the settings below change. The display scale is set
# back to 100 % on every start, as a test that was killed while it tried another would leave that one behind.
wine_prefix() {
    local settings status=0
    settings=$(wine_prefix_settings)
    if [ "$(cat "$WINEPREFIX/.fragmo-ready" 2>/dev/null)" != "$settings" ]; then
        mkdir -p "$WINEPREFIX"
        [ -f "$WINEPREFIX/system.reg" ] || "$WINE64" wineboot -i >/dev/null 2>&1 || true
        # A failure here says which step and wine's code, rather than end a caller under set -e without a word.
        "$WINE64" reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1 || status=$?
        ((status)) || "$WINE64" reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default \
            /d "$FRAGMO_DESKTOP_SIZE" /f >/dev/null 2>&1 || status=$?
        if ((status)); then
            echo "wine: the prefix $WINEPREFIX could not be set up: reg add of the virtual desktop ended with" \
                "wine's code $status" >&2
            return 1
        fi
        "$WINESERVER" -w
        echo "$settings" >"$WINEPREFIX/.fragmo-ready"
    fi
    wine_fonts
}

# What the prefix is set to; a prefix noted with other settings is set again.
wine_prefix_settings() {
    echo "desktop $FRAGMO_DESKTOP_SIZE"
}

# 96 dpi, the scale every test but those of the display scales runs at.
wine_default_dpi() {
    "$WINE64" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 96 /f >/dev/null 2>&1 || true
}

# The fonts of fonts-wine, made with Windows' metrics (Marlett draws the title-bar buttons, MS Sans Serif and
# Tahoma the texts), belong in the prefix's Fonts folder, which is where wine looks for them; a prefix made
# before the package was installed lacks them, so they are copied on every start.
wine_fonts() {
    local fonts=/usr/share/wine/fonts target="$WINEPREFIX/drive_c/windows/Fonts"
    [ -f "$fonts/marlett.ttf" ] || return 0
    mkdir -p "$target"
    cp -n "$fonts"/* "$target"/ 2>/dev/null || true
}

# Starts Xvfb on a free display unless one is given (FRAGMO_DISPLAY forces a virtual one).
wine_display() {
    if [ -n "${DISPLAY:-}" ] && [ -z "${FRAGMO_VIRTUAL_DISPLAY:-}" ]; then
        return
    fi
    local n
    for n in $(seq 91 120); do
        [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || break
    done
    local tries
    for tries in 1 2 3 4 5; do
        Xvfb ":$n" -screen 0 "${FRAGMO_DESKTOP_SIZE}x24" -nolisten tcp >/dev/null 2>&1 &
        _fragmo_xvfb_pid=$!
        export DISPLAY=":$n"
        for _ in $(seq 1 50); do
            # Another session may have taken the same number a moment earlier: its socket is not ours, so
            # the display counts only while our own server still runs.
            kill -0 "$_fragmo_xvfb_pid" 2>/dev/null || break
            if [ -e "/tmp/.X11-unix/X$n" ]; then
                sleep 0.3
                kill -0 "$_fragmo_xvfb_pid" 2>/dev/null && return
                break
            fi
            sleep 0.1
        done
        wait "$_fragmo_xvfb_pid" 2>/dev/null || true
        _fragmo_xvfb_pid=
        n=$((n + 1 + RANDOM % 8))
    done
    echo "wine.sh: Xvfb did not start" >&2
    return 1
}

# One wineserver kept alive for the whole session, so that each program starts in a fraction of a second.
# The first program also starts wine's own services; started here with no pipes of ours, they cannot keep a
# caller's output open after the program it ran has ended.
# With a keeper (tests/support/desktop_keeper.exe of a test build) given, it holds the virtual desktop open.
wine_server() {
    "$WINESERVER" -p
    "$WINE64" cmd /c exit </dev/null >/dev/null 2>&1 || true
    if [ -n "${1:-}" ] && [ -f "$1" ]; then
        "$WINE64" "$1" </dev/null >/dev/null 2>&1 &
    fi
}

# A FAT32 stick as drive F:, for the tests of the largest part on the file system it is cut for. wine reads a
# drive's file system from the device behind it (the "f::" link) when its services start, so the image is mounted
# and linked before the first program runs. It is 6 GiB, sparse until written, and goes at the session's end.
# Without it the tests that need it fail and say so; nothing else depends on it.
_fragmo_fat32=
wine_fat32_drive() {
    local disk="$1"
    if bash "$FRAGMO_ROOT/tests/support/vfat_disk.sh" mount "$disk" 6G; then
        _fragmo_fat32=$disk
        ln -sfn "$disk" "$WINEPREFIX/dosdevices/f:"
        ln -sfn "$disk.img" "$WINEPREFIX/dosdevices/f::"
        export FRAGMO_FAT32_DRIVE=F:
    else
        echo "wine.sh: no FAT32 drive for this session" >&2
    fi
}

wine_cleanup() {
    "$WINESERVER" -k >/dev/null 2>&1 || true
    if [ -n "$_fragmo_fat32" ]; then
        rm -f "$WINEPREFIX/dosdevices/f:" "$WINEPREFIX/dosdevices/f::"
        bash "$FRAGMO_ROOT/tests/support/vfat_disk.sh" unmount "$_fragmo_fat32" || true
        _fragmo_fat32=
    fi
    if [ -n "$_fragmo_xvfb_pid" ]; then
        kill "$_fragmo_xvfb_pid" 2>/dev/null || true
        wait "$_fragmo_xvfb_pid" 2>/dev/null || true
    fi
}
