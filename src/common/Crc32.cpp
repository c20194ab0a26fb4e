#include "Crc32.h"

namespace {

struct Crc32Table {
    uint32_t entry[256];
};

constexpr Crc32Table MakeTable() {
    Crc32Table table{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int bit = 0; bit < 8; ++bit)
            c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
        table.entry[i] = c;
    }
    return table;
}

constexpr Crc32Table kTable = MakeTable();

} // namespace

uint32_t Crc32Update(uint32_t crc, const void* data, size_t size) {
    const unsigned char* p = static_cast<const unsigned char*>(data);
    crc = ~crc;
    while (size--)
        crc = kTable.entry[(crc ^ *p++) & 0xFF] ^ (crc >> 8);
    return ~crc;
}
