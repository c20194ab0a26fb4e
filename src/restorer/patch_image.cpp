// The blocks live in a section of their own that the linker script puts first in the initialised data, so the
// splitter's writer finds them at their fixed file offsets.
#include "restorer/patch_image.h"

using namespace restorer_image;

struct PatchImage {
    char lead[kTitleInData];
    char title[kFieldSize];
    char gap[kNameInData - kTitleInData - kFieldSize];
    char name[kFieldSize];
    unsigned char count[kPartCountSize];
    unsigned char beforeCheck[kCheckInData - kCountInData - kPartCountSize];
    unsigned char check[kCheckBlockSize];   // zeros in the template: no check data
    unsigned char wideName[kNameBlockSize]; // zeros in the template: the ANSI name field holds the name
};
static_assert(sizeof(PatchImage) == kWideNameInData + kNameBlockSize, "the blocks' layout drifted");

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

// A copy of some bytes of the image, out of the volatile storage, for the codec.
template <unsigned N> struct Bytes { unsigned char bytes[N]; };

} // namespace

// External linkage and volatile reads: the compiler must read what the writer patched into the file, never
// fold the template's values into the code.
extern "C" {
[[gnu::section(".patch"), gnu::used]] constinit volatile PatchImage gPatchImage = MakeTemplate();
}

namespace {

template <unsigned N> Bytes<N> CopyOf(const volatile unsigned char (&from)[N]) {
    Bytes<N> copy;
    for (unsigned i = 0; i < N; ++i)
        copy.bytes[i] = from[i];
    return copy;
}

// Too large for the stack frames, which have no room for large arrays here.
Bytes<kNameBlockSize> gNameBlock;

} // namespace

const char* PatchedTitleField() {
    return const_cast<const char*>(gPatchImage.title);
}

const char* PatchedNameField() {
    return const_cast<const char*>(gPatchImage.name);
}

int PatchedPartCount() {
    return ReadPartCount(CopyOf(gPatchImage.count).bytes);
}

CheckData PatchedCheck() {
    return ReadCheckBlock(CopyOf(gPatchImage.check).bytes);
}

void PatchedWideName(WideName& name) {
    for (unsigned i = 0; i < kNameBlockSize; ++i)
        gNameBlock.bytes[i] = gPatchImage.wideName[i];
    ReadNameBlock(gNameBlock.bytes, name);
}
