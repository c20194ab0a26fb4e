/*
 * Converts a part size to whole bytes and a part count, and round-trips it through text so both
 * sides count from the same value.
 */
#include "splitter/Thread/PartTable.h"

#include "winui/Text.h"

#include <cmath>

int64_t WholeBytePartSize(double partSize) {
    if (!std::isfinite(partSize))
        return 0;
    // Example: 2.5 rounds to 2 and 3.5 to 4, while 0.4 rounds to 0 and is refused below.
    double r = winui::RoundHalfEven(partSize);
    if (r < 1 || r > static_cast<double>(kMaxWholePartSize))
        return 0;
    return static_cast<int64_t>(r);
}

int64_t PartCount(int64_t total, int64_t r) {
    if (total <= 0 || r <= 0)
        return 0;
    // Ceiling division: total 10 and r 4 give (10 + 3) / 4 = 3 parts.
    return (total + r - 1) / r;
}

CarriedPartSize ReadCarriedPartSize(const std::string& text) {
    CarriedPartSize carried;
    carried.text = text;
    carried.number = winui::TextToFloat(text, carried.value);
    carried.wholeBytes = carried.number ? WholeBytePartSize(carried.value) : 0;
    return carried;
}

CarriedPartSize CarryPartSize(double bytes) {
    return ReadCarriedPartSize(winui::FormatGeneral(bytes));
}
