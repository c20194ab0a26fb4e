// The part sizes a user can give, read by the same rules wherever they are typed: the main window's size box
// with its unit buttons and presets, and the console program's size switch.
#pragma once

#include "splitter/Messages.h"

#include <optional>
#include <string>

// The size units, by the main window's unit buttons (their tags 0, 1, 2); a gigabyte is the console's only.
constexpr double kKb = 1024.0;
constexpr double kMg = 1048576.0;
constexpr double kGb = 1073741824.0;

// The presets of the main window's size list in bytes, by item index: a floppy disk, a CD, and the largest
// file FAT32 holds.
constexpr double kPartSizePresets[] = {1.44 * kMg, 650 * kMg, 4294967295.0};
constexpr int kPartSizePresetCount = static_cast<int>(sizeof kPartSizePresets / sizeof kPartSizePresets[0]);

// A part size as read: the bytes, or the message that refuses it (NotANumber, PartSizeTooSmall,
// PartSizeTooLarge).
struct PartSizeReading {
    double bytes = 0;
    std::optional<Message> refusal;
};

// A number typed in the locale's form, in a unit of unitBytes bytes.
PartSizeReading ReadTypedPartSize(const std::string& number, double unitBytes);

// A preset of the size list by its index; an index outside the list reads as no number.
PartSizeReading ReadPresetPartSize(int index);
