#include "check_block.h"

using namespace patch_block;

namespace {

uint64_t LittleEndian(const unsigned char* bytes, unsigned count) {
    uint64_t value = 0;
    for (unsigned i = count; i-- > 0;)
        value = (value << 8) | bytes[i];
    return value;
}

} // namespace

RecordedCheck ReadCheckBlock(const unsigned char (&block)[kCheckBlockSize]) {
    RecordedCheck check = {false, 0, 0};
    for (unsigned i = 0; i < sizeof kCheckMarker; ++i)
        if (block[kCheckMarkerAt + i] != static_cast<unsigned char>(kCheckMarker[i]))
            return check;
    // A later layout under the same marker is not guessed at: the restore goes on without the check.
    if (LittleEndian(block + kCheckVersionAt, 4) != kCheckVersion)
        return check;
    check.present = true;
    check.size = LittleEndian(block + kCheckSizeAt, 8);
    check.crc = static_cast<uint32_t>(LittleEndian(block + kCheckCrcAt, 4));
    return check;
}
