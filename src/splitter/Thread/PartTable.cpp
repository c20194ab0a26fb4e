#include "splitter/Thread/PartTable.h"

#include "winui/Text.h"

#include <cmath>

int WholeBytePartSize(double partSize) {
    if (!std::isfinite(partSize))
        return 0;
    double r = winui::RoundHalfEven(partSize);
    if (r < 1 || r > static_cast<double>(kMaxWholePartSize))
        return 0;
    return static_cast<int>(r);
}

int PartCount(int64_t total, int r) {
    if (total <= 0 || r <= 0)
        return 0;
    return static_cast<int>((total + r - 1) / r);
}
