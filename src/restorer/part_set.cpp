/*
 * Judges parts against the splitter's layout: each part's size against the first's, the recorded
 * size against the parts, and the file system's size limit.
 */
#include "restorer/part_set.h"

SizeFault CheckPartSize(unsigned long long size, unsigned long long firstSize, unsigned index, unsigned count) {
    if (size == 0)
        return SizeFault::Empty;
    // Every part before the last must equal the first exactly; only the last may be shorter.
    if (index + 1 < count)
        return size == firstSize ? SizeFault::None : SizeFault::DiffersFromFirst;
    return size <= firstSize ? SizeFault::None : SizeFault::LastLarger;
}

unsigned PartsToJoin(int storedCount) {
    return storedCount > 0 ? static_cast<unsigned>(storedCount) : 0u;
}

bool RecordedSizeFitsParts(uint64_t recordedSize, uint64_t firstSize, unsigned count) {
    if (count == 0)
        return true;
    if (count == 1)
        return recordedSize != 0;
    // With three parts of 100 bytes, recorded sizes of 201 to 300 fit.
    return recordedSize > (count - 1) * firstSize && recordedSize <= count * firstSize;
}

uint64_t LargestFileOn(const wchar_t* fsName) {
    // FAT, FAT12, FAT16 and FAT32 keep a file's size in 32 bits; exFAT and the others do not.
    if (fsName[0] == L'F' && fsName[1] == L'A' && fsName[2] == L'T')
        return 0xFFFFFFFFull;
    return 0;
}
