// The CRC-32 that the restorer verifies with and the worker records: known values, and every way it can take on
// this processor held against a bit-by-bit reference, over odd lengths, odd alignments and pieces.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "common/Crc32.h"
#include "common/Crc32Paths.h"

namespace {

// Bit by bit, straight from the definition: reflected polynomial, all ones in and out.
uint32_t Reference(uint32_t crc, const unsigned char* p, std::size_t size) {
    crc = ~crc;
    while (size--) {
        crc ^= *p++;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

std::vector<unsigned char> RandomBytes(std::size_t size, std::uint32_t seed) {
    std::vector<unsigned char> bytes(size);
    std::uint32_t state = seed;
    for (unsigned char& b : bytes) {
        state = state * 1664525u + 1013904223u;
        b = static_cast<unsigned char>(state >> 24);
    }
    return bytes;
}

struct Path {
    const char* name;
    bool available;
    uint32_t (*update)(uint32_t state, const void* data, std::size_t size);
};

std::vector<Path> Paths() {
    return {
        {"tables", true, crc32_paths::TableUpdate},
        {"16-byte folding", crc32_paths::HasClmul(), crc32_paths::ClmulUpdate},
        {"64-byte folding", crc32_paths::HasWideClmul(), crc32_paths::WideClmulUpdate},
    };
}

// A path's CRC of data, finished the way Crc32Update finishes it.
uint32_t PathCrc(const Path& path, uint32_t crc, const unsigned char* data, std::size_t size) {
    return ~path.update(~crc, data, size);
}

TEST(Crc32, KnownValues) {
    const struct {
        std::string text;
        uint32_t crc;
    } cases[] = {
        {"", 0x00000000u},
        {"a", 0xE8B7BE43u},
        {"123456789", 0xCBF43926u},
        {"The quick brown fox jumps over the lazy dog", 0x414FA339u},
        {std::string(32, '\0'), 0x190A55ADu},
        {std::string(1 << 20, '\0'), 0xA738EA1Cu},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Crc32Update(0, c.text.data(), c.text.size()), c.crc) << c.text.size() << " bytes";
        for (const Path& path : Paths()) {
            if (path.available) {
                EXPECT_EQ(PathCrc(path, 0, reinterpret_cast<const unsigned char*>(c.text.data()), c.text.size()), c.crc)
                    << path.name << ", " << c.text.size() << " bytes";
            }
        }
    }
}

// This machine is where the folding paths are proven; say so when it cannot run them.
TEST(Crc32, FoldingPathsRunHere) {
    for (const Path& path : Paths()) {
        if (!path.available)
            std::printf("note: the %s path is not available on this processor and was not run\n", path.name);
    }
    EXPECT_TRUE(crc32_paths::HasClmul()) << "the 16-byte folding path could not be tested on this machine";
}

TEST(Crc32, EveryPathAgreesWithTheReferenceOverLengthsAndAlignments) {
    const std::vector<unsigned char> data = RandomBytes(70000, 12345);
    std::vector<std::size_t> lengths;
    for (std::size_t n = 0; n <= 600; ++n)
        lengths.push_back(n);
    for (std::size_t n : {1023u, 1024u, 1025u, 4095u, 4096u, 4097u, 65535u, 65536u, 69935u})
        lengths.push_back(n);
    for (const Path& path : Paths()) {
        if (!path.available)
            continue;
        for (std::size_t offset = 0; offset < 64; offset += (offset < 17 ? 1 : 15)) {
            for (std::size_t length : lengths) {
                if (offset + length > data.size())
                    continue;
                const uint32_t seed = static_cast<uint32_t>(length * 2654435761u);
                ASSERT_EQ(PathCrc(path, seed, data.data() + offset, length),
                          Reference(seed, data.data() + offset, length))
                    << path.name << ": offset " << offset << ", length " << length;
            }
        }
    }
}

TEST(Crc32, PiecesMakeTheWhole) {
    const std::vector<unsigned char> data = RandomBytes(3 << 20, 777);
    const uint32_t whole = Reference(0, data.data(), data.size());
    EXPECT_EQ(Crc32Update(0, data.data(), data.size()), whole);
    // Pieces of uneven sizes, as a copy with a short read would hand them over.
    const std::size_t pieces[] = {1, 15, 16, 17, 63, 64, 65, 255, 256, 257, 4099, 1 << 20, 333333};
    uint32_t crc = 0;
    std::size_t at = 0, i = 0;
    while (at < data.size()) {
        std::size_t size = std::min(pieces[i++ % (sizeof pieces / sizeof pieces[0])], data.size() - at);
        crc = Crc32Update(crc, data.data() + at, size);
        at += size;
    }
    EXPECT_EQ(crc, whole);
}

} // namespace
