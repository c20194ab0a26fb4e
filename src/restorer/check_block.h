// The check block as the restorer reads it: the split file's size and CRC-32 when the splitter recorded them.
#pragma once

#include <stdint.h>

#include "patch_block.h"

struct RecordedCheck {
    bool present; // false: a block of zeros, no marker or a version this restorer does not know
    uint64_t size;
    uint32_t crc;
};

// Reads the block's bytes as they lie in the image (little-endian).
RecordedCheck ReadCheckBlock(const unsigned char (&block)[patch_block::kCheckBlockSize]);
