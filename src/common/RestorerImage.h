// The restorer image's format, the one place that states it: the patch block (title field, name field and part
// count), the check block and the name block, at fixed file offsets of the image. The splitter's writer and the
// restorer both go through the codec below, so the two sides cannot disagree. Plain code with no runtime of any
// kind, so the restorer can use it too.
#pragma once

#include <stdint.h>

namespace restorer_image {

// Text fields hold up to 512 bytes of ANSI text and the NUL that ends it.
constexpr unsigned kFieldTextSize = 512;
constexpr unsigned kFieldSize = kFieldTextSize + 1;

// The window title: "Restaurador de " followed by the split file's name.
constexpr unsigned kTitleFieldOffset = 6221; // 0x184D
constexpr unsigned char kTitlePlaceholder = 'B';

// The split file's name without folder: the restored file's name and the base of the part names.
constexpr unsigned kNameFieldOffset = 7084; // 0x1BAC
constexpr unsigned char kNamePlaceholder = 'd';

// The number of parts, 32-bit signed little-endian, unaligned, directly behind the name field's NUL.
constexpr unsigned kPartCountOffset = 7597; // 0x1DAD
constexpr unsigned kPartCountSize = 4;
constexpr unsigned char kPartCountPlaceholder = 0xFF; // every byte: the count -1 of a never-patched template

// The three fields, from the title field's first byte to the count's last byte.
constexpr unsigned kBlockBegin = kTitleFieldOffset;
constexpr unsigned kBlockEnd = kPartCountOffset + kPartCountSize; // 7601

// Where the blocks lie relative to the start of the initialised data section (file offset 0x1800).
constexpr unsigned kDataFileOffset = 0x1800;
constexpr unsigned kTitleInData = kTitleFieldOffset - kDataFileOffset; // 77
constexpr unsigned kNameInData = kNameFieldOffset - kDataFileOffset;   // 940
constexpr unsigned kCountInData = kPartCountOffset - kDataFileOffset;  // 1453

// The check block: the split file's size and CRC-32 (the polynomial of zip and PNG), which let the restorer prove
// the file came back byte for byte. The template holds zeros there: no check data.
// Layout, little-endian: marker (8 bytes), version (4), zero (4), file size (8), CRC-32 (4), zero (4).
constexpr unsigned kCheckBlockOffset = 7608; // 0x1DB8
constexpr unsigned kCheckBlockSize = 32;
constexpr char kCheckMarker[8] = {'F', 'X', 'L', 'C', 'H', 'E', 'C', 'K'};
constexpr unsigned kCheckVersion = 1;
constexpr unsigned kCheckMarkerAt = 0;
constexpr unsigned kCheckVersionAt = 8;
constexpr unsigned kCheckSizeAt = 16;
constexpr unsigned kCheckCrcAt = 24;
constexpr unsigned kCheckInData = kCheckBlockOffset - kDataFileOffset; // 1464

// The name block: the split file's name in UTF-16, exactly as the system gave it, for every name the ANSI field
// cannot hold. The template holds zeros there: the restorer then reads the ANSI name field.
// Layout, little-endian: marker (8 bytes), version (4), length in UTF-16 units (4), the name (256 units: up to 255
// and a zero unit, the rest zero).
constexpr unsigned kNameBlockOffset = 7640; // 0x1DD8
constexpr unsigned kNameUnits = 255;
constexpr unsigned kNameBlockTextAt = 16;
constexpr unsigned kNameBlockSize = kNameBlockTextAt + 2 * (kNameUnits + 1); // 528
constexpr char kNameMarker[8] = {'F', 'X', 'L', 'W', 'N', 'A', 'M', 'E'};
constexpr unsigned kNameVersion = 1;
constexpr unsigned kNameMarkerAt = 0;
constexpr unsigned kNameVersionAt = 8;
constexpr unsigned kNameLengthAt = 12;
constexpr unsigned kWideNameInData = kNameBlockOffset - kDataFileOffset; // 1496

// Where the image must reach for every block to be there.
constexpr unsigned kImageMinimumSize = kNameBlockOffset + kNameBlockSize;

static_assert(kCheckBlockOffset >= kBlockEnd, "the check block follows the three fields");
static_assert(kCheckBlockOffset % 8 == 0, "the check block's size field is aligned");
static_assert(kNameBlockOffset == kCheckBlockOffset + kCheckBlockSize, "the name block follows the check block");
static_assert(kNameBlockOffset % 8 == 0, "the name block is aligned");
static_assert(kTitleFieldOffset + kFieldSize <= kNameFieldOffset, "title and name fields overlap");
static_assert(kNameFieldOffset + kFieldSize == kPartCountOffset, "the count follows the name field's NUL");

// What a block holds: nothing (all zeros, or no marker), data this codec understands, or a marker with data it
// cannot read (another version, a length that does not fit), which only a damaged image or another tool writes.
enum class BlockState { Absent, Present, Unreadable };

struct CheckData {
    BlockState state;
    uint64_t size;
    uint32_t crc;
};

struct WideName {
    BlockState state;
    unsigned length;              // in UTF-16 units, without the zero unit
    wchar_t text[kNameUnits + 1]; // zero-terminated when present
};

// Writer's side. Every pointer is to the field's or block's first byte.

// Copies length bytes of text to field and one zero byte after them; nothing else is touched.
void PutFieldText(unsigned char* field, const char* text, unsigned length);
void PutPartCount(unsigned char* field, int32_t count);
void PutCheckBlock(unsigned char* block, uint64_t size, uint32_t crc);
// The whole block; false, and nothing written, for a name of 0 or more than 255 units.
bool PutNameBlock(unsigned char* block, const wchar_t* name, unsigned length);

// Reader's side.

int32_t ReadPartCount(const unsigned char* field);
CheckData ReadCheckBlock(const unsigned char* block);
void ReadNameBlock(const unsigned char* block, WideName& name);

} // namespace restorer_image
