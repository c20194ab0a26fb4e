// Whether a part's size fits the set the splitter writes: every part but the last has the size of the first,
// and the last is neither larger nor empty.
#pragma once

enum class SizeFault { None, Empty, DiffersFromFirst, LastLarger };

// index runs from 0 to count - 1; firstSize is the size of part 0 (equal to size when index is 0).
SizeFault CheckPartSize(unsigned long long size, unsigned long long firstSize, unsigned index, unsigned count);

// The number of parts to join: the stored count, with 0 or less meaning none.
unsigned PartsToJoin(int storedCount);
