// The restorer's patch block: three fields at fixed file offsets of the restorer image, filled in by the
// splitter's writer and read by the restorer at run time. Plain constants, usable without any runtime.
#pragma once

namespace patch_block {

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

// The whole block, from the title field's first byte to the count's last byte.
constexpr unsigned kBlockBegin = kTitleFieldOffset;
constexpr unsigned kBlockEnd = kPartCountOffset + kPartCountSize; // 7601

// Where the fields lie relative to the start of the initialised data section (file offset 0x1800).
constexpr unsigned kDataFileOffset = 0x1800;
constexpr unsigned kTitleInData = kTitleFieldOffset - kDataFileOffset; // 77
constexpr unsigned kNameInData = kNameFieldOffset - kDataFileOffset;   // 940
constexpr unsigned kCountInData = kPartCountOffset - kDataFileOffset;  // 1453

// The check block: the split file's size and CRC-32 (the polynomial of zip and PNG), which let the restorer prove
// the file came back byte for byte. It has a fixed offset of its own after the three fields. The template holds
// zeros there, and a block without the marker means "no check data", so a restorer patched only in its three
// fields (by an earlier version, or by another tool) restores as it always did.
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

static_assert(kCheckBlockOffset >= kBlockEnd, "the check block follows the three fields");
static_assert(kCheckBlockOffset % 8 == 0, "the check block's size field is aligned");
static_assert(kTitleFieldOffset + kFieldSize <= kNameFieldOffset, "title and name fields overlap");
static_assert(kNameFieldOffset + kFieldSize == kPartCountOffset, "the count follows the name field's NUL");

} // namespace patch_block
