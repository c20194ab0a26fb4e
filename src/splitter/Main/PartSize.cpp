// Part-size entry: the unit buttons, the size label, the presets, the key filter and reading the size.
#include "splitter/Main/Main.h"

#include "splitter/Messages.h"
#include "splitter/Thread/PartTable.h"
#include "winui/Text.h"

namespace {

constexpr double kKb = 1024.0;
constexpr double kMg = 1048576.0;
// The presets of ComboBox1 in bytes, by item index: a floppy disk, a CD, and the largest file FAT32 holds.
constexpr double kPresets[] = {1.44 * kMg, 650 * kMg, 4294967295.0};
constexpr int kPresetCount = static_cast<int>(sizeof kPresets / sizeof kPresets[0]);
static_assert(kPresets[2] == static_cast<double>(kMaxWholePartSize), "the FAT32 preset is the largest part");

} // namespace

// A unit button was clicked (or Convert changes the unit by itself).
void TMainForm::RadioButton1Click(winui::RadioButton& Sender) {
    FSizeUnit = Sender.Tag;
    Sender.SetChecked(true);
    OriginalFileSizeLbl.SetCaption(Convert());
}

// The picked file's size in the current unit; a unit too large for a small file gives way first.
std::string TMainForm::Convert() {
    if (FSizeUnit != 0 && FOriginalSize < kKb)
        RadioButton1Click(RadioButton1);
    else if (FSizeUnit == 2 && FOriginalSize > kKb && FOriginalSize < kMg)
        RadioButton1Click(RadioButton2);
    switch (FSizeUnit) {
        case 1:
            return winui::FormatGrouped2(FOriginalSize / kKb) + " Kb";
        case 2:
            return winui::FormatGrouped2(FOriginalSize / kMg) + " Mg";
        default:
            return winui::FormatGrouped2(FOriginalSize) + " bytes";
    }
}

// A preset was chosen from the list: a preset larger than the picked file is dropped.
void TMainForm::ComboBox1Click() {
    int index = ComboBox1.ItemIndex();
    if (index >= 0 && index < kPresetCount && kPresets[index] > static_cast<double>(FOriginalSize))
        ComboBox1.SetItemIndex(-1);
}

// Key filter of the file box and the size box: Enter adds (or picks a file), digits, the comma and
// Backspace pass, everything else is discarded.
void TMainForm::FileEdtKeyPress(wchar_t& Key) {
    if (Key == L'\r') {
        if (FileEdtNamesFile())
            AddBtnClick();
        else
            FindFileBtnClick();
        return;
    }
    if (Key == L'\b' || Key == L',' || (Key >= L'0' && Key <= L'9'))
        return;
    Key = 0;
}

bool TMainForm::ReadPartSize(double& bytes, bool tell) {
    int preset = ComboBox1.ItemIndex();
    if (preset >= 0 && preset < kPresetCount) {
        bytes = kPresets[preset];
    } else {
        double typed = 0;
        if (!winui::TextToFloat(ComboBox1.Text(), typed)) {
            if (tell)
                ShowMessageNo(Message::NotANumber, MB_OK | MB_ICONINFORMATION);
            return false;
        }
        bytes = typed * (FSizeUnit == 1 ? kKb : FSizeUnit == 2 ? kMg : 1.0);
    }
    // Parts are cut in whole bytes, the largest a FAT32 disk holds: the size as the list's text carries it,
    // rounded, must lie in 1 .. 4 GiB - 1.
    CarriedPartSize carried = CarryPartSize(bytes);
    if (carried.wholeBytes == 0) {
        bool tooSmall = !(winui::RoundHalfEven(carried.value) >= 1);
        if (tell)
            ShowMessageNo(tooSmall ? Message::PartSizeTooSmall : Message::PartSizeTooLarge, MB_OK | MB_ICONINFORMATION);
        return false;
    }
    return true;
}
