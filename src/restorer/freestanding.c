/* The few routines the compiler may call on its own for block copies and clears, since no C runtime is linked.
   Built with -fno-tree-loop-distribute-patterns so these loops never turn into calls to themselves. */
#include <stddef.h>

void* memset(void* destination, int value, size_t count) {
    unsigned char* d = (unsigned char*)destination;
    while (count--)
        *d++ = (unsigned char)value;
    return destination;
}

void* memcpy(void* destination, const void* source, size_t count) {
    unsigned char* d = (unsigned char*)destination;
    const unsigned char* s = (const unsigned char*)source;
    while (count--)
        *d++ = *s++;
    return destination;
}
