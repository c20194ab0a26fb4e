#!/usr/bin/env bash
# Unmounts the peer tests' work folder and removes the empty mount point.
set -euo pipefail
work=$1
if mountpoint -q "$work"; then
    umount "$work"
fi
rmdir "$work" 2>/dev/null || true
