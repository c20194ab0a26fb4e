// CRC-32 with the polynomial of zip and PNG (reflected 0xEDB88320, all ones in and out), so any common CRC-32
// tool agrees. No runtime of any kind: the splitter and the restorer share it.
#pragma once

#include <stddef.h>
#include <stdint.h>

// The CRC of the bytes before data (0 for none) followed by data's size bytes.
uint32_t Crc32Update(uint32_t crc, const void* data, size_t size);
