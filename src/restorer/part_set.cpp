#include "part_set.h"

SizeFault CheckPartSize(unsigned long long size, unsigned long long firstSize, unsigned index, unsigned count) {
    if (size == 0)
        return SizeFault::Empty;
    if (index + 1 < count)
        return size == firstSize ? SizeFault::None : SizeFault::DiffersFromFirst;
    return size <= firstSize ? SizeFault::None : SizeFault::LastLarger;
}

unsigned PartsToJoin(int storedCount) {
    return storedCount > 0 ? static_cast<unsigned>(storedCount) : 0u;
}
