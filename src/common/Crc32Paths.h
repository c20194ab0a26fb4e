// The ways Crc32Update can take, one by one, so tests can hold each against the others on this machine.
// Each takes and returns the running register (the CRC before its final inversion), not the CRC itself.
#pragma once

#include <stddef.h>
#include <stdint.h>

namespace crc32_paths {

// Eight bytes a step through tables: any processor.
uint32_t TableUpdate(uint32_t state, const void* data, size_t size);

// Carry-less multiplication over 16-byte lanes: processors with PCLMULQDQ.
bool HasClmul();
uint32_t ClmulUpdate(uint32_t state, const void* data, size_t size);

// The same over 64-byte registers: processors (and systems) with AVX-512 and VPCLMULQDQ.
bool HasWideClmul();
uint32_t WideClmulUpdate(uint32_t state, const void* data, size_t size);

} // namespace crc32_paths
