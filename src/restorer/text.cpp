/*
 * Builds zero-terminated wide texts in a caller's buffer. Add copies units while room remains,
 * AddUtf8 decodes each character to one unit and passes it to Add, and AddDecimal makes digits by
 * subtracting powers of ten from a table built at compile time.
 */
#include "restorer/text.h"

namespace {

constexpr unsigned kMaxDigits = 20; // 18,446,744,073,709,551,615

struct Powers {
    uint64_t ofTen[kMaxDigits];
};

constexpr Powers MakePowers() {
    Powers powers{};
    uint64_t power = 1;
    for (unsigned i = 0; i < kMaxDigits; ++i, power *= 10)
        powers.ofTen[i] = power;
    return powers;
}

constexpr Powers kPowers = MakePowers();

} // namespace

TextBuilder& TextBuilder::Add(const wchar_t* text) {
    // One unit is always kept for the terminator, so a capacity of 4 holds three units.
    while (*text && length_ + 1 < capacity_)
        buffer_[length_++] = *text++;
    if (*text)
        fits_ = false;
    buffer_[length_] = 0;
    return *this;
}

TextBuilder& TextBuilder::AddUtf8(const char* text) {
    const auto* in = reinterpret_cast<const unsigned char*>(text);
    while (*in) {
        unsigned unit = *in++;
        if (unit >= 0xE0) {
            // Three-byte form: the lead's low four bits, then six bits from each following byte.
            unit = (unit & 0x0Fu) << 12 | (in[0] & 0x3Fu) << 6 | (in[1] & 0x3Fu);
            in += 2;
        } else if (unit >= 0xC0) {
            unit = (unit & 0x1Fu) << 6 | (*in++ & 0x3Fu);
        }
        const wchar_t one[2] = {static_cast<wchar_t>(unit), 0};
        Add(one);
    }
    return *this;
}

// Digit by digit by subtraction: a 32-bit build has no 64-bit division without a runtime.
TextBuilder& TextBuilder::AddDecimal(uint64_t value) {
    wchar_t digits[kMaxDigits + 1];
    unsigned length = 0;
    // Counts down from 10^19, skipping leading zeros; i == 0 keeps a lone "0". For 305, 10^2
    // leaves '3', 10^1 gives a kept '0', and 10^0 gives '5'.
    for (unsigned i = kMaxDigits; i-- > 0;) {
        wchar_t digit = L'0';
        while (value >= kPowers.ofTen[i]) {
            value -= kPowers.ofTen[i];
            ++digit;
        }
        if (digit != L'0' || length != 0 || i == 0)
            digits[length++] = digit;
    }
    digits[length] = 0;
    return Add(digits);
}

void MakePartName(TextBuilder& out, const wchar_t* fileName, unsigned index) {
    out.Add(fileName).Add(L".").AddDecimal(index);
}
