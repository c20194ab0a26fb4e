# Where scripts/lib/fetch-qemu-i386 keeps qemu-i386, read by it and by the 32-bit stage.
FRAGMO_QEMU_DIR=${FRAGMO_QEMU_DIR:-/var/cache/fragmo-xl/qemu-user}
FRAGMO_QEMU_I386=$FRAGMO_QEMU_DIR/qemu-i386
