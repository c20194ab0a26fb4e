// Whether a part's size fits the set the splitter writes: every part but the last has the size of the first,
// and the last is neither larger nor empty.
#pragma once

#include <stdint.h>

enum class SizeFault { None, Empty, DiffersFromFirst, LastLarger };

// index runs from 0 to count - 1; firstSize is the size of part 0 (equal to size when index is 0).
SizeFault CheckPartSize(unsigned long long size, unsigned long long firstSize, unsigned index, unsigned count);

// The number of parts to join: the stored count, with 0 or less meaning none.
unsigned PartsToJoin(int storedCount);

// Whether a recorded file size can belong to count parts whose first has firstSize bytes: with two parts or more,
// the first's size is the part size, so the file is longer than count - 1 parts and at most count parts long;
// a single part can be of any size but 0. (No parts at all is judged on its own.)
bool RecordedSizeFitsParts(uint64_t recordedSize, uint64_t firstSize, unsigned count);

// The largest file that the file system called fsName (as the system names it) can hold: FAT's 4 GiB less a byte,
// or 0 when it sets no limit that a restore could reach.
uint64_t LargestFileOn(const wchar_t* fsName);
