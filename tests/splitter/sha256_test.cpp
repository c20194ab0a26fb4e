// The SHA-256 that the checksum beside the parts carries: the published vectors through every way it can take on
// this processor, and those ways held against each other over odd lengths and pieces.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/Sha256.h"
#include "common/Sha256Paths.h"
#include "splitter/Thread/Sidecars.h"

namespace {

// One way of hashing: a label for the messages, whether this processor can run it, and the block
// function that each Sha256 below is built with.
struct Path {
    const char* name;
    bool available;
    Sha256Blocks blocks;
};

// The portable path is always listed as available; the SHA-extensions path only when HasShaNi
// reports them. The tests skip any path that is unavailable instead of failing.
std::vector<Path> Paths() {
    return {
        {"portable", true, sha256_paths::PortableBlocks},
        {"SHA extensions", sha256_paths::HasShaNi(), sha256_paths::ShaNiBlocks},
    };
}

// A linear congruential generator that keeps the top byte of each state, so one seed always gives
// the same bytes. For seed 7 the first state is 1025555898, and 1025555898 >> 24 gives 61 as the
// first byte.
std::vector<unsigned char> RandomBytes(size_t size, uint32_t seed) {
    std::vector<unsigned char> bytes(size);
    uint32_t state = seed;
    for (unsigned char& b : bytes) {
        state = state * 1664525u + 1013904223u;
        b = static_cast<unsigned char>(state >> 24);
    }
    return bytes;
}

TEST(Sha256, EveryPathGivesThePublishedVectors) {
    struct Vector {
        std::string message;
        const char* digest;
    };
    const Vector vectors[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrstnopq"
         "rstu",
         "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const Path& path : Paths()) {
        // Only a note: an unavailable path skips this test's checks for it and is not a failure.
        if (!path.available) {
            std::printf("[ note ] this processor has no %s: that path is not run\n", path.name);
            continue;
        }
        for (const Vector& v : vectors) {
            Sha256 whole(path.blocks);
            whole.Update(v.message.data(), v.message.size());
            EXPECT_EQ(HexDigest(whole.Final()), v.digest) << path.name << ", " << v.message.size() << " bytes";
            // The same message a byte at a time goes through the pending block on every call.
            if (v.message.size() <= 1000) {
                // Kept to messages of 1000 bytes or less; the million-'a' vector would take a
                // million calls.
                Sha256 bytewise(path.blocks);
                for (char ch : v.message)
                    bytewise.Update(&ch, 1);
                EXPECT_EQ(HexDigest(bytewise.Final()), v.digest) << path.name << ", byte by byte";
            }
        }
    }
    // What the splitter takes by itself is one of them and gives the same.
    Sha256 chosen;
    // Built without a block function, so the class picks the path itself.
    chosen.Update("abc", 3);
    EXPECT_EQ(HexDigest(chosen.Final()), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(Sha256, ThePathsAgreeOverLengthsAroundTheBlockAndPiecesOfAnySize) {
    const std::vector<unsigned char> data = RandomBytes(70000, 7);
    // 55 is the longest message whose padding and 8-byte length still fit one 64-byte block, and
    // 56 needs a second block. 119/120 mark the same edge for two blocks, and the others sit just
    // inside and past block and buffer ends.
    const size_t lengths[] = {1, 55, 56, 57, 63, 64, 65, 119, 120, 127, 128, 129, 1000, 4095, 4096, 65537, 70000};
    for (size_t length : lengths) {
        // Hashed whole through the portable path; every available path, fed in pieces, must give
        // this digest.
        Sha256 reference(sha256_paths::PortableBlocks);
        reference.Update(data.data(), length);
        const std::string expected = HexDigest(reference.Final());
        for (const Path& path : Paths()) {
            if (!path.available)
                continue;
            Sha256 pieces(path.blocks);
            size_t at = 0, step = 1;
            while (at < length) {
                // The last piece is clipped to what is left. For length 55 the pieces are 1, 4,
                // 13, then 37 in place of 40.
                const size_t size = std::min(step, length - at);
                pieces.Update(data.data() + at, size);
                at += size;
                step = step * 3 + 1; // 1, 4, 13, 40, ...: pieces that straddle block ends every way
            }
            EXPECT_EQ(HexDigest(pieces.Final()), expected) << path.name << ", " << length << " bytes";
        }
    }
}

TEST(Sha256, FinalStartsAgain) {
    Sha256 sha;
    sha.Update("abc", 3);
    // A second Final with no Update in between gives the empty message's digest, so Final resets
    // the state.
    sha.Final();
    EXPECT_EQ(HexDigest(sha.Final()), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
}

} // namespace
