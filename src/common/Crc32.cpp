// CRC-32 by folding: the bytes are taken 16 (or 64) at a time and carried forward with carry-less multiplications,
// so the check costs a small fraction of a copy. Tables do the ends, and all of it where the processor lacks
// the instruction. No runtime and no library header: the compiler's own builtins and vector types only.
#include "Crc32.h"
#include "Crc32Paths.h"

#include <cpuid.h>

namespace {

using Byte = unsigned char;

// Zip's polynomial in normal bit order, with its x^32 term.
constexpr uint64_t kPolynomial = 0x104C11DB7ull;
constexpr uint32_t kReflectedPolynomial = 0xEDB88320u;

// Eight tables for the fallback, eight bytes a step. Made on first use rather than stored in the image: they
// take 8 KiB that the restorer's file need not carry.
struct Tables {
    uint32_t entry[8][256];
};

Tables gTables;
int gTablesState = 0; // 0: not made, 1: being made, 2: ready

void MakeTables(Tables& tables) {
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int bit = 0; bit < 8; ++bit)
            c = (c & 1) ? (c >> 1) ^ kReflectedPolynomial : c >> 1;
        tables.entry[0][i] = c;
    }
    for (int k = 1; k < 8; ++k)
        for (uint32_t i = 0; i < 256; ++i)
            tables.entry[k][i] = (tables.entry[k - 1][i] >> 8) ^ tables.entry[0][tables.entry[k - 1][i] & 0xFF];
}

// One thread makes the tables; any other that comes meanwhile waits until they are ready.
const Tables& ReadyTables() {
    if (__atomic_load_n(&gTablesState, __ATOMIC_ACQUIRE) == 2)
        return gTables;
    int expected = 0;
    if (__atomic_compare_exchange_n(&gTablesState, &expected, 1, false, __ATOMIC_ACQ_REL, __ATOMIC_ACQUIRE)) {
        MakeTables(gTables);
        __atomic_store_n(&gTablesState, 2, __ATOMIC_RELEASE);
    } else {
        while (__atomic_load_n(&gTablesState, __ATOMIC_ACQUIRE) != 2)
            __asm__ volatile("pause");
    }
    return gTables;
}

uint32_t Word(const Byte* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

uint32_t TableBytes(uint32_t state, const Byte* p, size_t size) {
    const Tables& t = ReadyTables();
    for (; size >= 8; size -= 8, p += 8) {
        const uint32_t one = Word(p) ^ state, two = Word(p + 4);
        state = t.entry[7][one & 0xFF] ^ t.entry[6][(one >> 8) & 0xFF] ^ t.entry[5][(one >> 16) & 0xFF] ^
                t.entry[4][one >> 24] ^ t.entry[3][two & 0xFF] ^ t.entry[2][(two >> 8) & 0xFF] ^
                t.entry[1][(two >> 16) & 0xFF] ^ t.entry[0][two >> 24];
    }
    while (size--)
        state = t.entry[0][(state ^ *p++) & 0xFF] ^ (state >> 8);
    return state;
}

// x^n mod the polynomial, bit-reflected and shifted left by one: the factor that carries half a lane forward.
// To move a 16-byte lane d bits on, its first half is multiplied by FoldFactor(d + 32), its second by
// FoldFactor(d - 32).
constexpr uint64_t FoldFactor(unsigned n) {
    uint64_t remainder = 1;
    for (unsigned i = 0; i < n; ++i) {
        remainder <<= 1;
        if (remainder & (1ull << 32))
            remainder ^= kPolynomial;
    }
    uint64_t reflected = 0;
    for (unsigned bit = 0; bit < 32; ++bit)
        if (remainder & (1ull << bit))
            reflected |= 1ull << (31 - bit);
    return reflected << 1;
}
static_assert(FoldFactor(160) == 0x1751997D0ull && FoldFactor(96) == 0x0CCAA009Eull, "the folding factors drifted");

// The reflected polynomial with its x^32 term and its Barrett quotient floor(x^64 / P), reflected: the last step
// from 64 bits to the 32-bit register.
constexpr long long kBarrettPolynomial = 0x1DB710641ll;
constexpr long long kBarrettQuotient = 0x1F7011641ll;

// The two factors that carry a lane d bits forward, worked out by the compiler, never at run time.
struct Factors {
    long long first;
    long long second;
};

constexpr Factors Forward(unsigned d) {
    return Factors{static_cast<long long>(FoldFactor(d + 32)), static_cast<long long>(FoldFactor(d - 32))};
}

constexpr Factors kBy16Bytes = Forward(128);
constexpr Factors kBy64Bytes = Forward(512);
constexpr Factors kBy256Bytes = Forward(2048);
// On the way from 96 bits to 64, the low 32 bits are folded into the rest with this factor.
constexpr long long kLowWordFactor = static_cast<long long>(FoldFactor(64));

typedef long long Lane __attribute__((vector_size(16)));
typedef long long LooseLane __attribute__((vector_size(16), aligned(1), may_alias));
typedef int LaneWords __attribute__((vector_size(16)));

#define CLMUL_TARGET gnu::target("sse2,pclmul")
#define WIDE_TARGET gnu::target("avx512f,vpclmulqdq,pclmul")

[[CLMUL_TARGET, gnu::always_inline]] inline Lane Load(const Byte* p) {
    return *reinterpret_cast<const LooseLane*>(p);
}

// x carried forward by the distance its factors stand for, added to the lane that lies there.
[[CLMUL_TARGET, gnu::always_inline]] inline Lane Fold(Lane x, Lane factors, Lane there) {
    return __builtin_ia32_pclmulqdq128(x, factors, 0x00) ^ __builtin_ia32_pclmulqdq128(x, factors, 0x11) ^ there;
}

// Folds x, which stands for everything so far, with the 16-byte lanes left, then reduces it to the register.
[[CLMUL_TARGET, gnu::always_inline]] inline uint32_t Finish(Lane x, const Byte* p, size_t size) {
    const Lane by16 = {kBy16Bytes.first, kBy16Bytes.second};
    for (; size >= 16; size -= 16, p += 16)
        x = Fold(x, by16, Load(p));

    // 128 bits to 64, with the 32 zero bits a CRC appends.
    const Lane mask32 = {0xFFFFFFFFll, 0};
    x = __builtin_ia32_psrldqi128(x, 64) ^ __builtin_ia32_pclmulqdq128(x, by16, 0x10);
    const Lane lowWord = {kLowWordFactor, 0};
    x = __builtin_ia32_pclmulqdq128(x & mask32, lowWord, 0x00) ^ __builtin_ia32_psrldqi128(x, 32);
    // Barrett reduction to the 32-bit register.
    const Lane barrett = {kBarrettPolynomial, kBarrettQuotient};
    Lane t = __builtin_ia32_pclmulqdq128(x & mask32, barrett, 0x10);
    t = __builtin_ia32_pclmulqdq128(t & mask32, barrett, 0x00);
    return static_cast<uint32_t>(reinterpret_cast<LaneWords>(x ^ t)[1]);
}

// size is at least 64 and a multiple of 16. The stack is realigned: a 32-bit thread may enter with 4 bytes.
[[CLMUL_TARGET, gnu::force_align_arg_pointer]] uint32_t ClmulBlocks(uint32_t state, const Byte* p, size_t size) {
    Lane x0 = Load(p) ^ Lane { static_cast<long long>(state), 0 };
    Lane x1 = Load(p + 16), x2 = Load(p + 32), x3 = Load(p + 48);
    p += 64;
    size -= 64;
    const Lane by64 = {kBy64Bytes.first, kBy64Bytes.second};
    for (; size >= 64; size -= 64, p += 64) {
        x0 = Fold(x0, by64, Load(p));
        x1 = Fold(x1, by64, Load(p + 16));
        x2 = Fold(x2, by64, Load(p + 32));
        x3 = Fold(x3, by64, Load(p + 48));
    }
    const Lane by16 = {kBy16Bytes.first, kBy16Bytes.second};
    return Finish(Fold(Fold(Fold(x0, by16, x1), by16, x2), by16, x3), p, size);
}

typedef long long Wide __attribute__((vector_size(64)));
typedef long long LooseWide __attribute__((vector_size(64), aligned(1), may_alias));

[[WIDE_TARGET, gnu::always_inline]] inline Wide LoadWide(const Byte* p) {
    return *reinterpret_cast<const LooseWide*>(p);
}

[[WIDE_TARGET, gnu::always_inline]] inline Wide FoldWide(Wide x, Wide factors, Wide there) {
    return __builtin_ia32_vpclmulqdq_v8di(x, factors, 0x00) ^ __builtin_ia32_vpclmulqdq_v8di(x, factors, 0x11) ^ there;
}

[[WIDE_TARGET, gnu::always_inline]] inline Wide Broadcast(Factors f) {
    return Wide{f.first, f.second, f.first, f.second, f.first, f.second, f.first, f.second};
}

// size is at least 256 and a multiple of 16: four registers of four lanes each, 256 bytes a round.
[[WIDE_TARGET, gnu::force_align_arg_pointer]] uint32_t WideBlocks(uint32_t state, const Byte* p, size_t size) {
    Wide y0 = LoadWide(p) ^ Wide { static_cast<long long>(state), 0, 0, 0, 0, 0, 0, 0 };
    Wide y1 = LoadWide(p + 64), y2 = LoadWide(p + 128), y3 = LoadWide(p + 192);
    p += 256;
    size -= 256;
    const Wide by256 = Broadcast(kBy256Bytes);
    for (; size >= 256; size -= 256, p += 256) {
        y0 = FoldWide(y0, by256, LoadWide(p));
        y1 = FoldWide(y1, by256, LoadWide(p + 64));
        y2 = FoldWide(y2, by256, LoadWide(p + 128));
        y3 = FoldWide(y3, by256, LoadWide(p + 192));
    }
    const Wide by64 = Broadcast(kBy64Bytes);
    Wide y = FoldWide(FoldWide(FoldWide(y0, by64, y1), by64, y2), by64, y3);
    for (; size >= 64; size -= 64, p += 64)
        y = FoldWide(y, by64, LoadWide(p));
    // The register's four lanes are four consecutive 16-byte lanes of the message.
    const Lane by16 = {kBy16Bytes.first, kBy16Bytes.second};
    Lane x = Fold(Lane{y[0], y[1]}, by16, Lane{y[2], y[3]});
    x = Fold(x, by16, Lane{y[4], y[5]});
    x = Fold(x, by16, Lane{y[6], y[7]});
    return Finish(x, p, size);
}

#undef CLMUL_TARGET
#undef WIDE_TARGET

enum Feature { kClmul = 1, kWideClmul = 2, kKnown = 4 };

int DetectFeatures() {
    unsigned a = 0, b = 0, c = 0, d = 0;
    int features = kKnown;
    if (!__get_cpuid(1, &a, &b, &c, &d) || !(c & bit_PCLMUL))
        return features;
    features |= kClmul;
    // The wide registers need the processor's word and the system's: it must save them on a thread switch.
    if (!(c & bit_OSXSAVE) || __get_cpuid_max(0, nullptr) < 7)
        return features;
    __cpuid_count(7, 0, a, b, c, d);
    if (!(b & bit_AVX512F) || !(c & bit_VPCLMULQDQ))
        return features;
    unsigned low = 0, high = 0;
    __asm__ volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
    const unsigned kSavedStates = 0xE6; // SSE, AVX, and the three AVX-512 states
    if ((low & kSavedStates) == kSavedStates)
        features |= kWideClmul;
    return features;
}

// Asked once; threads that race here all store the same answer.
int gFeatures = 0;

int Features() {
    int features = __atomic_load_n(&gFeatures, __ATOMIC_RELAXED);
    if (features == 0) {
        features = DetectFeatures();
        __atomic_store_n(&gFeatures, features, __ATOMIC_RELAXED);
    }
    return features;
}

constexpr size_t kLaneBytes = 16;

size_t WholeLanes(size_t size) {
    return size & ~(kLaneBytes - 1);
}

} // namespace

namespace crc32_paths {

uint32_t TableUpdate(uint32_t state, const void* data, size_t size) {
    return TableBytes(state, static_cast<const Byte*>(data), size);
}

bool HasClmul() {
    return (Features() & kClmul) != 0;
}

uint32_t ClmulUpdate(uint32_t state, const void* data, size_t size) {
    const Byte* p = static_cast<const Byte*>(data);
    if (size >= 64) {
        const size_t bulk = WholeLanes(size);
        state = ClmulBlocks(state, p, bulk);
        p += bulk;
        size -= bulk;
    }
    return TableBytes(state, p, size);
}

bool HasWideClmul() {
    return (Features() & kWideClmul) != 0;
}

uint32_t WideClmulUpdate(uint32_t state, const void* data, size_t size) {
    const Byte* p = static_cast<const Byte*>(data);
    if (size >= 256) {
        const size_t bulk = WholeLanes(size);
        state = WideBlocks(state, p, bulk);
        p += bulk;
        size -= bulk;
    }
    return ClmulUpdate(state, p, size);
}

} // namespace crc32_paths

uint32_t Crc32Update(uint32_t crc, const void* data, size_t size) {
    const int features = Features();
    uint32_t state = ~crc;
    if (features & kWideClmul)
        state = crc32_paths::WideClmulUpdate(state, data, size);
    else if (features & kClmul)
        state = crc32_paths::ClmulUpdate(state, data, size);
    else
        state = crc32_paths::TableUpdate(state, data, size);
    return ~state;
}
