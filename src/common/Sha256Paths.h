// The compression routines Sha256 can take, one by one, so tests can hold each against the published vectors.
#pragma once

#include <stddef.h>
#include <stdint.h>

namespace sha256_paths {

// Any processor.
void PortableBlocks(uint32_t state[8], const unsigned char* p, size_t blocks);

// Processors with the SHA extensions (and SSSE3 and SSE4.1, which every one of them has).
bool HasShaNi();
void ShaNiBlocks(uint32_t state[8], const unsigned char* p, size_t blocks);

} // namespace sha256_paths
