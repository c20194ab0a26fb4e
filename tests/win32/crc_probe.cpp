// Tells which way the shipped restorer's CRC-32 object takes on the processor it runs on, and proves the way
// gives the right answers there: the check value of "123456789", and a megabyte of varied bytes through the
// dispatcher against the same bytes through the tables alone. Linked with the restorer's own object, so what it
// prints is what the shipped restorer does on this processor. Prints "path: <way>" and "check: <crc>"; exits 1
// when anything disagrees.
#include "common/Crc32.h"
#include "common/Crc32Paths.h"

#include <cstdint>
#include <cstdio>
#include <vector>

int main() {
    const char* path = crc32_paths::HasWideClmul() ? "wide-folding" : crc32_paths::HasClmul() ? "folding" : "table";
    const uint32_t check = Crc32Update(0, "123456789", 9);

    std::vector<unsigned char> bytes((1 << 20) + 13);
    uint32_t state = 12345;
    for (unsigned char& b : bytes) {
        state = state * 1664525u + 1013904223u;
        b = static_cast<unsigned char>(state >> 24);
    }
    // Unaligned on purpose, as a block inside a part may be.
    const uint32_t dispatched = Crc32Update(0, bytes.data() + 1, bytes.size() - 1);
    const uint32_t tables = ~crc32_paths::TableUpdate(~0u, bytes.data() + 1, bytes.size() - 1);

    std::printf("path: %s\ncheck: %08x\nmegabyte: %08x tables: %08x\n", path, static_cast<unsigned>(check),
                static_cast<unsigned>(dispatched), static_cast<unsigned>(tables));
    std::fflush(stdout);
    return check == 0xCBF43926u && dispatched == tables ? 0 : 1;
}
