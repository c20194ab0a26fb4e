// Part-size entry: the unit buttons, the size label, the presets, the key filter and reading the size.
#include "splitter/Main/Main.h"

#include "splitter/Messages.h"
#include "splitter/PartSizes.h"
#include "winui/Text.h"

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
    if (index >= 0 && index < kPartSizePresetCount && kPartSizePresets[index] > static_cast<double>(FOriginalSize))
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
    double unit = FSizeUnit == 1 ? kKb : FSizeUnit == 2 ? kMg : 1.0;
    PartSizeReading reading = preset >= 0 && preset < kPartSizePresetCount ? ReadPresetPartSize(preset)
                                                                           : ReadTypedPartSize(ComboBox1.Text(), unit);
    if (reading.refusal) {
        if (tell)
            ShowMessageNo(*reading.refusal, MB_OK | MB_ICONINFORMATION);
        return false;
    }
    bytes = reading.bytes;
    return true;
}
