// The block lives in a section of its own that the linker script puts first in the initialised data, so the
// splitter's writer finds the fields and the check block at their fixed file offsets.
#include "patch_image.h"
#include "patch_block.h"

using namespace patch_block;

struct PatchImage {
    char lead[kTitleInData];
    char title[kFieldSize];
    char gap[kNameInData - kTitleInData - kFieldSize];
    char name[kFieldSize];
    unsigned char count[kPartCountSize];
    unsigned char beforeCheck[kCheckInData - kCountInData - kPartCountSize];
    unsigned char check[kCheckBlockSize]; // zeros in the template: no check data
};
static_assert(sizeof(PatchImage) == kCheckInData + kCheckBlockSize, "the block's layout drifted");

namespace {

constexpr PatchImage MakeTemplate() {
    PatchImage image{};
    for (unsigned i = 0; i < kFieldTextSize; ++i) {
        image.title[i] = static_cast<char>(kTitlePlaceholder);
        image.name[i] = static_cast<char>(kNamePlaceholder);
    }
    for (unsigned i = 0; i < kPartCountSize; ++i)
        image.count[i] = kPartCountPlaceholder;
    return image;
}

} // namespace

// External linkage and volatile reads: the compiler must read what the writer patched into the file, never
// fold the template's values into the code.
extern "C" {
[[gnu::section(".patch"), gnu::used]] constinit volatile PatchImage gPatchImage = MakeTemplate();
}

const char* PatchedTitle() {
    return const_cast<const char*>(gPatchImage.title);
}

const char* PatchedName() {
    return const_cast<const char*>(gPatchImage.name);
}

int PatchedPartCount() {
    unsigned value = 0;
    for (int i = kPartCountSize - 1; i >= 0; --i)
        value = (value << 8) | gPatchImage.count[i];
    return static_cast<int>(value);
}

RecordedCheck PatchedCheck() {
    unsigned char block[kCheckBlockSize];
    for (unsigned i = 0; i < kCheckBlockSize; ++i)
        block[i] = gPatchImage.check[i];
    return ReadCheckBlock(block);
}
