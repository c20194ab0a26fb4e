/*
 * Encodes and decodes the restorer image's fixed fields and blocks byte by byte, little-endian, so
 * no field needs alignment. Each writer builds its whole block: it clears the block, then writes
 * the marker, the version and the data. Each reader first classifies the block through StateOf and
 * decodes the data only when the block is Present, so a caller finds zeroed data in every other
 * case.
 */
#include "common/RestorerImage.h"

namespace restorer_image {

namespace {

// Walks from the last byte down, so each shift makes room for the next lower byte; e.g. bytes 01
// 02 with count 2 give 0x0201. count must be at most 8.
uint64_t GetLittleEndian(const unsigned char* bytes, unsigned count) {
    uint64_t value = 0;
    for (unsigned i = count; i-- > 0;)
        value = (value << 8) | bytes[i];
    return value;
}

// Writes the low count bytes of value, least significant first; any higher bytes of value are
// dropped.
void PutLittleEndian(unsigned char* bytes, uint64_t value, unsigned count) {
    for (unsigned i = 0; i < count; ++i)
        bytes[i] = static_cast<unsigned char>((value >> (8 * i)) & 0xFFu);
}

bool AllZero(const unsigned char* bytes, unsigned count) {
    for (unsigned i = 0; i < count; ++i)
        if (bytes[i] != 0)
            return false;
    return true;
}

// Compares exactly eight bytes, the marker array's size; the marker is not read as a string and
// needs no terminator.
bool HasMarker(const unsigned char* bytes, const char (&marker)[8]) {
    for (unsigned i = 0; i < sizeof marker; ++i)
        if (bytes[i] != static_cast<unsigned char>(marker[i]))
            return false;
    return true;
}

// Zeros, or no marker, mean "not written"; a marker means it was, so anything else is unreadable.
BlockState StateOf(const unsigned char* block, unsigned size, const char (&marker)[8], unsigned versionAt,
                   unsigned version) {
    if (AllZero(block, size) || !HasMarker(block, marker))
        return BlockState::Absent;
    // A block with the marker but another version is Unreadable rather than Absent.
    return GetLittleEndian(block + versionAt, 4) == version ? BlockState::Present : BlockState::Unreadable;
}

} // namespace

void PutFieldText(unsigned char* field, const char* text, unsigned length) {
    for (unsigned i = 0; i < length; ++i)
        field[i] = static_cast<unsigned char>(text[i]);
    // field must hold length + 1 bytes; text needs no terminator, since only length bytes are read
    // from it.
    field[length] = 0;
}

void PutPartCount(unsigned char* field, int32_t count) {
    // A negative count goes out as its two's-complement bits; e.g. -1 writes four 0xFF bytes,
    // which ReadPartCount turns back into -1.
    PutLittleEndian(field, static_cast<uint32_t>(count), kPartCountSize);
}

void PutCheckBlock(unsigned char* block, uint64_t size, uint32_t crc) {
    // Cleared first so the zero words of the layout and any earlier contents are gone before the
    // fields go in.
    for (unsigned i = 0; i < kCheckBlockSize; ++i)
        block[i] = 0;
    for (unsigned i = 0; i < sizeof kCheckMarker; ++i)
        block[kCheckMarkerAt + i] = static_cast<unsigned char>(kCheckMarker[i]);
    PutLittleEndian(block + kCheckVersionAt, kCheckVersion, 4);
    PutLittleEndian(block + kCheckSizeAt, size, 8);
    PutLittleEndian(block + kCheckCrcAt, crc, 4);
}

bool PutNameBlock(unsigned char* block, const wchar_t* name, unsigned length) {
    // Checked before anything is written, so a refused name leaves the block as it was.
    if (length == 0 || length > kNameUnits)
        return false;
    for (unsigned i = 0; i < kNameBlockSize; ++i)
        block[i] = 0;
    for (unsigned i = 0; i < sizeof kNameMarker; ++i)
        block[kNameMarkerAt + i] = static_cast<unsigned char>(kNameMarker[i]);
    PutLittleEndian(block + kNameVersionAt, kNameVersion, 4);
    PutLittleEndian(block + kNameLengthAt, length, 4);
    // Units past length stay zero from the clearing above, which ReadNameBlock requires.
    for (unsigned i = 0; i < length; ++i)
        PutLittleEndian(block + kNameBlockTextAt + 2 * i, static_cast<uint16_t>(name[i]), 2);
    return true;
}

int32_t ReadPartCount(const unsigned char* field) {
    // The four bytes are taken as signed, so 0xFFFFFFFF reads as -1.
    return static_cast<int32_t>(static_cast<uint32_t>(GetLittleEndian(field, kPartCountSize)));
}

CheckData ReadCheckBlock(const unsigned char* block) {
    // size and crc stay 0 unless the block is Present.
    CheckData check = {StateOf(block, kCheckBlockSize, kCheckMarker, kCheckVersionAt, kCheckVersion), 0, 0};
    if (check.state == BlockState::Present) {
        check.size = GetLittleEndian(block + kCheckSizeAt, 8);
        check.crc = static_cast<uint32_t>(GetLittleEndian(block + kCheckCrcAt, 4));
    }
    return check;
}

void ReadNameBlock(const unsigned char* block, WideName& name) {
    name.state = StateOf(block, kNameBlockSize, kNameMarker, kNameVersionAt, kNameVersion);
    // Cleared before any check, so an Absent or Unreadable block yields an empty name.
    name.length = 0;
    name.text[0] = 0;
    if (name.state != BlockState::Present)
        return;
    // The length must fit, every unit of the name must be nonzero and every unit after it zero.
    const uint64_t length = GetLittleEndian(block + kNameLengthAt, 4);
    bool fits = length >= 1 && length <= kNameUnits;
    // Runs over all 256 units, the terminator's slot included, and stops at the first that breaks
    // the rule; e.g. length 3 needs units 0 to 2 nonzero and 3 to 255 zero.
    for (unsigned i = 0; fits && i <= kNameUnits; ++i) {
        const unsigned unit = static_cast<unsigned>(GetLittleEndian(block + kNameBlockTextAt + 2 * i, 2));
        fits = (i < length) == (unit != 0);
        name.text[i] = static_cast<wchar_t>(unit);
    }
    if (!fits) {
        // Text already copied is dropped by zeroing its first unit.
        name.state = BlockState::Unreadable;
        name.text[0] = 0;
        return;
    }
    name.length = static_cast<unsigned>(length);
}

} // namespace restorer_image
