// The whole-byte part size and the part count of a batch entry.
#pragma once

#include <cstdint>

// Largest whole-byte part size the 32-bit worker handles.
constexpr int64_t kMaxWholePartSize = 2147483647;

// The part size rounded to whole bytes, halves to the even neighbour; 0 when it falls outside 1 .. 2 GiB - 1.
int WholeBytePartSize(double partSize);

// The smallest number of parts of r bytes that covers total bytes: 0 for an empty file.
int PartCount(int64_t total, int r);
