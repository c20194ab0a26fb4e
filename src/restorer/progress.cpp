#include "restorer/progress.h"

unsigned PercentDone(uint64_t done, uint64_t total) {
    if (done >= total)
        return 100;
    // Both scaled down to 24 bits, so the arithmetic stays 32-bit: a 32-bit build has no 64-bit division
    // without a runtime.
    while (total >= (1u << 24)) {
        total >>= 1;
        done >>= 1;
    }
    const unsigned percent = static_cast<unsigned>(done) * 100u / static_cast<unsigned>(total);
    return percent < 99 ? percent : 99;
}

void MakeProgressTitle(TextBuilder& out, unsigned percent, const wchar_t* title) {
    out.AddDecimal(percent).Add(L"% - ").Add(title);
}
