# Sourced by tests/win32/stage.sh: 32-bit wine through the cached qemu-i386 (scripts/lib/fetch-qemu-i386), on a
# kernel that runs no 32-bit code itself. qemu-i386 is registered for 32-bit ELF files in the binfmt_misc of a
# private user, mount and PID namespace, so nothing changes for the rest of the machine; everything started
# inside dies with the namespace, however the stage ends.

source "$(dirname "${BASH_SOURCE[0]}")/qemu-dir.sh"
WINE32=/usr/lib/wine/wine

# 32-bit ELF executables: the magic and mask of qemu's own registration for i386.
_fragmo_i386_magic='\x7f\x45\x4c\x46\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00'
_fragmo_i386_mask='\xff\xff\xff\xff\xff\xfe\xfe\xfc\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'

# Runs the calling script again inside a private user, mount and PID namespace, unless it is already there. The
# script's own process becomes the namespace's first process: when it ends, or the unshare above it is killed,
# the kernel ends every process started inside, and the namespace's mounts go with it.
win32_namespace() {
    [ -z "${FRAGMO_WIN32_NAMESPACE:-}" ] || return 0
    export FRAGMO_WIN32_NAMESPACE=1
    exec unshare --user --map-root-user --mount --pid --fork --kill-child --mount-proc -- "$0" "$@"
}

# Gives 32-bit ELF files to qemu-i386, in this namespace only. Linux 6.7 and later give a user namespace a
# binfmt_misc of its own; an older kernel refuses the mount, and the stage says so rather than touch the
# machine's own registrations.
win32_binfmt() {
    if [ ! -x "$FRAGMO_QEMU_I386" ]; then
        echo "win32: $FRAGMO_QEMU_I386 is missing (scripts/install-deps fetches it)" >&2
        return 1
    fi
    if [ ! -x "$WINE32" ]; then
        echo "win32: $WINE32 is missing (scripts/install-deps installs wine32:i386)" >&2
        return 1
    fi
    if ! mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc 2>/dev/null; then
        echo "win32: this kernel ($(uname -r)) gives a user namespace no binfmt_misc of its own (Linux 6.7 and" \
            "later do); 32-bit wine cannot start here" >&2
        return 1
    fi
    # F: the kernel opens qemu-i386 now, so later mounts and paths cannot change which program it runs.
    echo ":fragmo-i386:M::$_fragmo_i386_magic:$_fragmo_i386_mask:$FRAGMO_QEMU_I386:F" \
        >/proc/sys/fs/binfmt_misc/register
}

# The prefix of the stage: a 64-bit one with its 32-bit half, made by wine64 while 32-bit wine can run, so that
# the 64-bit drivers and the 32-bit programs share one wineserver, one desktop and one display. A prefix made
# without its 32-bit half (a failed earlier start), or noted with settings older than today's, is made again
# whole: set again in place, an older prefix can stop wine itself, with no more than its exit code. One that
# still cannot be made is named with the reason and removed, so the next start makes it afresh.
win32_prefix() {
    local noted
    noted=$(cat "$WINEPREFIX/.fragmo-ready" 2>/dev/null || true)
    if [ -f "$WINEPREFIX/system.reg" ] && [ "$noted" != "$(wine_prefix_settings)" ]; then
        echo "win32: the prefix $WINEPREFIX predates the present settings (${noted:-none noted}): made again"
        rm -rf "$WINEPREFIX"
    elif [ -n "$noted" ] && [ ! -f "$WINEPREFIX/drive_c/windows/syswow64/kernel32.dll" ]; then
        echo "win32: the prefix $WINEPREFIX has no 32-bit half: made again"
        rm -rf "$WINEPREFIX"
    fi
    if ! wine_prefix; then
        echo "win32: the stage stops: its prefix could not be made (removed, so the next start makes it anew)" >&2
        rm -rf "$WINEPREFIX"
        return 1
    fi
    if [ ! -f "$WINEPREFIX/drive_c/windows/syswow64/kernel32.dll" ]; then
        echo "win32: the prefix $WINEPREFIX was made without its 32-bit half" >&2
        rm -f "$WINEPREFIX/.fragmo-ready"
        return 1
    fi
}
