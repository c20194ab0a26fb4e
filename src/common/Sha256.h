// SHA-256 (FIPS 180-4), the digest that sha256sum, shasum -a 256 and certutil -hashfile print. Plain code with
// no runtime of its own; the processor's SHA instructions carry it where present.
#pragma once

#include <stddef.h>
#include <stdint.h>

struct Sha256Digest {
    unsigned char bytes[32];
};

// Runs the compression function over blocks whole 64-byte blocks at p.
using Sha256Blocks = void (*)(uint32_t state[8], const unsigned char* p, size_t blocks);

class Sha256 {
public:
    // blocks: the compression routine to use; nullptr takes the fastest this processor has.
    explicit Sha256(Sha256Blocks blocks = nullptr);

    void Update(const void* data, size_t size);
    // The digest of everything given so far; the object starts again afterwards.
    Sha256Digest Final();

private:
    void Reset();

    Sha256Blocks blocks_;
    uint32_t state_[8];
    uint64_t length_;
    unsigned char pending_[64];
    size_t used_;
};
