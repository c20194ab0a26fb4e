// SHA-256 by the book for any processor, and by the SHA extensions (two rounds an instruction) where the
// processor has them; which one runs is asked of the processor once.
#include "Sha256.h"
#include "Sha256Paths.h"

#include <cpuid.h>
#include <immintrin.h>

namespace {

using Byte = unsigned char;

constexpr uint32_t kRound[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
};

constexpr uint32_t kInitial[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                  0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};

// n must be 1 to 31, since a shift by 32 is undefined; every caller passes a constant in that
// range.
inline uint32_t Rotate(uint32_t x, int n) {
    return (x >> n) | (x << (32 - n));
}

// Message words are read big-endian, whatever the host's byte order.
inline uint32_t BigEndian(const Byte* p) {
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 |
           static_cast<uint32_t>(p[3]);
}

// Lets only these functions use the SHA, SSE4.1 and SSSE3 instructions; they run only after
// HasShaNi has found them.
#define SHA_TARGET gnu::target("sha,sse4.1,ssse3")

// Four rounds: the message words plus their constants go in two at a time.
[[SHA_TARGET, gnu::always_inline]] inline void FourRounds(__m128i& abef, __m128i& cdgh, __m128i words, int group) {
    // Adds the constants for rounds 4*group to 4*group+3 to the four words in one step; kRound
    // holds 64 of them, so group runs from 0 to 15.
    __m128i sum = _mm_add_epi32(words, _mm_loadu_si128(reinterpret_cast<const __m128i*>(kRound + 4 * group)));
    // Each rnds2 does two rounds with the low two sums; the second call takes the high two, moved
    // down by the shuffle, and the two registers trade roles between the calls.
    cdgh = _mm_sha256rnds2_epu32(cdgh, abef, sum);
    abef = _mm_sha256rnds2_epu32(abef, cdgh, _mm_shuffle_epi32(sum, 0x0E));
}

// The next four message words from the last sixteen.
[[SHA_TARGET, gnu::always_inline]] inline __m128i NextWords(__m128i w0, __m128i w1, __m128i w2, __m128i w3) {
    // The alignr supplies the four words that straddle w2 and w3, which msg1 and msg2 combine with
    // the older words into the next four.
    return _mm_sha256msg2_epu32(_mm_add_epi32(_mm_sha256msg1_epu32(w0, w1), _mm_alignr_epi8(w3, w2, 4)), w3);
}

// The stack is realigned: a 32-bit thread may enter with 4 bytes.
[[SHA_TARGET, gnu::force_align_arg_pointer]] void ShaNi(uint32_t state[8], const Byte* p, size_t blocks) {
    // Applied to each 16-byte load, so the message words match the big-endian reading of the
    // portable path.
    const __m128i byteOrder = _mm_set_epi64x(0x0c0d0e0f08090a0bll, 0x0405060700010203ll);
    // The instructions keep the state as ABEF and CDGH.
    __m128i dcba = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(state)), 0xB1);
    __m128i hgfe = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(state + 4)), 0x1B);
    // The loop and the stores at the end depend on this layout and on its exact inverse below.
    __m128i abef = _mm_alignr_epi8(dcba, hgfe, 8);
    __m128i cdgh = _mm_blend_epi16(hgfe, dcba, 0xF0);

    for (; blocks > 0; --blocks, p += 64) {
        // Saved so the block's result can be added back on, as the portable path adds a to h into
        // state.
        const __m128i abefBefore = abef, cdghBefore = cdgh;
        __m128i w[4];
        // The first sixteen words come straight from the block, four to a register.
        for (int i = 0; i < 4; ++i) {
            w[i] = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i)), byteOrder);
            FourRounds(abef, cdgh, w[i], i);
        }
#pragma GCC unroll 12
        // w works as a ring of four registers: group & 3 names the oldest, which the new words
        // replace; e.g. group 4 reads w[0] to w[3] and overwrites w[0].
        for (int group = 4; group < 16; ++group) {
            const __m128i next = NextWords(w[group & 3], w[(group + 1) & 3], w[(group + 2) & 3], w[(group + 3) & 3]);
            w[group & 3] = next;
            FourRounds(abef, cdgh, next, group);
        }
        abef = _mm_add_epi32(abef, abefBefore);
        cdgh = _mm_add_epi32(cdgh, cdghBefore);
    }

    // Undoes the layout change made before the loop, so state is back in the order a to h for the
    // next call or for Final.
    const __m128i feba = _mm_shuffle_epi32(abef, 0x1B);
    const __m128i dchg = _mm_shuffle_epi32(cdgh, 0xB1);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state), _mm_blend_epi16(feba, dchg, 0xF0));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state + 4), _mm_alignr_epi8(dchg, feba, 8));
}

#undef SHA_TARGET

// Answers 1 or 2 in gShaNi's coding; leaf 7 is read only when the processor reports it, and SSSE3
// and SSE4.1 are required because the target attribute uses them too.
int DetectShaNi() {
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (!__get_cpuid(1, &a, &b, &c, &d) || !(c & bit_SSSE3) || !(c & bit_SSE4_1))
        return 1;
    if (__get_cpuid_max(0, nullptr) < 7)
        return 1;
    __cpuid_count(7, 0, a, b, c, d);
    return (b & bit_SHA) ? 2 : 1;
}

// Asked once; threads that race here all store the same answer. 0: not asked, 1: absent, 2: present.
int gShaNi = 0;

} // namespace

namespace sha256_paths {

// Each 64-byte block expands to 64 schedule words, runs 64 rounds on a copy of the state and adds
// the result back; zero blocks leaves state unchanged.
void PortableBlocks(uint32_t state[8], const Byte* p, size_t blocks) {
    for (; blocks > 0; --blocks, p += 64) {
        uint32_t w[64];
        for (int i = 0; i < 16; ++i)
            w[i] = BigEndian(p + 4 * i);
        for (int i = 16; i < 64; ++i) {
            const uint32_t s0 = Rotate(w[i - 15], 7) ^ Rotate(w[i - 15], 18) ^ (w[i - 15] >> 3);
            const uint32_t s1 = Rotate(w[i - 2], 17) ^ Rotate(w[i - 2], 19) ^ (w[i - 2] >> 10);
            w[i] = w[i - 16] + s0 + w[i - 7] + s1;
        }
        uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
        uint32_t e = state[4], f = state[5], g = state[6], h = state[7];
        for (int i = 0; i < 64; ++i) {
            const uint32_t t1 =
                h + (Rotate(e, 6) ^ Rotate(e, 11) ^ Rotate(e, 25)) + ((e & f) ^ (~e & g)) + kRound[i] + w[i];
            const uint32_t t2 = (Rotate(a, 2) ^ Rotate(a, 13) ^ Rotate(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
            h = g;
            g = f;
            f = e;
            e = d + t1;
            d = c;
            c = b;
            b = a;
            a = t1 + t2;
        }
        state[0] += a;
        state[1] += b;
        state[2] += c;
        state[3] += d;
        state[4] += e;
        state[5] += f;
        state[6] += g;
        state[7] += h;
    }
}

// A relaxed atomic suffices: the value is a single int, so a race costs only a repeated CPUID
// query.
bool HasShaNi() {
    int known = __atomic_load_n(&gShaNi, __ATOMIC_RELAXED);
    if (known == 0) {
        known = DetectShaNi();
        __atomic_store_n(&gShaNi, known, __ATOMIC_RELAXED);
    }
    return known == 2;
}

void ShaNiBlocks(uint32_t state[8], const Byte* p, size_t blocks) {
    ShaNi(state, p, blocks);
}

} // namespace sha256_paths

// A null blocks picks the fastest path for this processor; a test can pass one of sha256_paths'
// functions to force a path.
Sha256::Sha256(Sha256Blocks blocks) : blocks_(blocks) {
    if (!blocks_)
        blocks_ = sha256_paths::HasShaNi() ? sha256_paths::ShaNiBlocks : sha256_paths::PortableBlocks;
    Reset();
}

void Sha256::Reset() {
    for (int i = 0; i < 8; ++i)
        state_[i] = kInitial[i];
    length_ = 0;
    used_ = 0;
}

// Bytes left from an earlier call are topped up to a whole block first; e.g. 10 pending and 100
// new bytes hash one block of 10 + 54, then 0 whole blocks, leaving 46 pending.
void Sha256::Update(const void* data, size_t size) {
    const Byte* p = static_cast<const Byte*>(data);
    // Counts every byte given, for the bit length that Final writes.
    length_ += size;
    if (used_ > 0) {
        while (size > 0 && used_ < 64) {
            pending_[used_++] = *p++;
            --size;
        }
        // Still short of a block: every byte was absorbed and nothing is hashed yet.
        if (used_ < 64)
            return;
        blocks_(state_, pending_, 1);
        used_ = 0;
    }
    const size_t whole = size / 64;
    if (whole > 0) {
        blocks_(state_, p, whole);
        p += whole * 64;
        size -= whole * 64;
    }
    // Fewer than 64 bytes remain here, so pending_ cannot overflow.
    while (size > 0) {
        pending_[used_++] = *p++;
        --size;
    }
}

Sha256Digest Sha256::Final() {
    const uint64_t bits = length_ * 8;
    pending_[used_++] = 0x80;
    // Past 56 bytes there is no room for the 8-byte length, so padding takes one more block; e.g.
    // 60 pending plus 0x80 makes 61, hashed zero-padded, and the length goes into a fresh block of
    // zeros.
    if (used_ > 56) {
        while (used_ < 64)
            pending_[used_++] = 0;
        blocks_(state_, pending_, 1);
        used_ = 0;
    }
    while (used_ < 56)
        pending_[used_++] = 0;
    // The bit count fills the last eight bytes, most significant first.
    for (int i = 0; i < 8; ++i)
        pending_[56 + i] = static_cast<Byte>(bits >> (56 - 8 * i));
    blocks_(state_, pending_, 1);

    Sha256Digest digest;
    // Each state word gives four digest bytes, most significant first.
    for (int i = 0; i < 8; ++i)
        for (int k = 0; k < 4; ++k)
            digest.bytes[4 * i + k] = static_cast<Byte>(state_[i] >> (24 - 8 * k));
    // Leaves the object ready for a new message, so Update after Final starts a new hash.
    Reset();
    return digest;
}
