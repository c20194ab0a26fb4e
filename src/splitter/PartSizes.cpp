#include "splitter/PartSizes.h"

#include "splitter/Thread/PartTable.h"
#include "winui/Text.h"

static_assert(kPartSizePresets[2] == static_cast<double>(kMaxWholePartSize), "the FAT32 preset is the largest part");

namespace {

// Parts are cut in whole bytes, the largest a FAT32 disk holds: the size as the batch list's text carries it,
// rounded, must lie in 1 .. 4 GiB - 1.
PartSizeReading Checked(double bytes) {
    PartSizeReading reading;
    reading.bytes = bytes;
    CarriedPartSize carried = CarryPartSize(bytes);
    if (carried.wholeBytes == 0) {
        bool tooSmall = !(winui::RoundHalfEven(carried.value) >= 1);
        reading.refusal = tooSmall ? Message::PartSizeTooSmall : Message::PartSizeTooLarge;
    }
    return reading;
}

} // namespace

PartSizeReading ReadTypedPartSize(const std::string& number, double unitBytes) {
    double typed = 0;
    if (!winui::TextToFloat(number, typed)) {
        PartSizeReading reading;
        reading.refusal = Message::NotANumber;
        return reading;
    }
    return Checked(typed * unitBytes);
}

PartSizeReading ReadPresetPartSize(int index) {
    if (index < 0 || index >= kPartSizePresetCount) {
        PartSizeReading reading;
        reading.refusal = Message::NotANumber;
        return reading;
    }
    return Checked(kPartSizePresets[index]);
}
