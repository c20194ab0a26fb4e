// The batch list: adding, removing and clearing entries, the status texts, the commands' enabling rules and
// the split command.
#include "splitter/Main/Main.h"

#include "splitter/Messages.h"
#include "splitter/Thread/PartTable.h"
#include "winui/TabOrder.h"

#include <cstdint>
#include <cstdlib>

// The Add command: the picked file and the part size become a new entry at the end of the list.
void TMainForm::AddBtnClick() {
    double partSize = 0;
    if (!ReadPartSize(partSize))
        return;
    if (!FileEdtNamesFile())
        return;
    if (NeedsTooManyParts(FOriginalSize, partSize)) {
        ShowMessageNo(Message::TooManyParts, MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (!AddEntry(FileEdt.Text(), FOriginalSize, partSize))
        return;

    FileEdt.SetText("");
    ComboBox1.SetItemIndex(-1);
    ComboBox1.SetText("");
    OriginalFileSizeLbl.SetCaption("...");
    for (winui::Window* command :
         std::initializer_list<winui::Window*>{&AddBtn, &ComboBox1, &RadioButton1, &RadioButton2, &RadioButton3})
        command->SetEnabled(false);
    // The next thing to do is pick another file. The controls just turned off would hand the focus on to
    // "Cerrar", where a second Enter would close the window and lose the list.
    if (FindFileBtn.Enabled())
        winui::FocusControl(FindFileBtn.hwnd());
}

bool TMainForm::NeedsTooManyParts(int64_t total, double partSize) {
    return PartCount(total, CarryPartSize(partSize).wholeBytes) > kMaxPartCount;
}

bool TMainForm::AddEntry(const std::string& path, int64_t total, double partSize) {
    // The part count comes from the size as its text carries it to the worker, so both agree.
    CarriedPartSize carried = CarryPartSize(partSize);
    int64_t partCount = PartCount(total, carried.wholeBytes);
    int row = ArchivosList.AddRow(path);
    if (row < 0)
        return false;
    ArchivosList.SetSubItem(row, 0, carried.text);
    // Whole bytes as plain digits, exact for any size a file can have.
    ArchivosList.SetSubItem(row, 1, std::to_string(total));
    ArchivosList.SetSubItem(row, 2, std::to_string(partCount));
    ArchivosList.SetImageIndex(row, 0);
    ArchivosList.SetStateIndex(row, 0);
    PutValues();
    return true;
}

// Both status texts from the list: the number of entries and the parts they will give.
void TMainForm::PutValues() {
    // Each entry counts up to 2^31 - 1 parts; their sum needs 64 bits.
    int64_t parts = 0;
    int rows = ArchivosList.RowCount();
    for (int row = 0; row < rows; ++row)
        parts += std::strtoll(ArchivosList.SubItem(row, 2).c_str(), nullptr, 10);
    StatusBar1.SetPanelText(0, MessageWith(Message::FilesToSplit, rows));
    StatusBar1.SetPanelText(1, MessageWith(Message::TotalParts, parts));
}

// A row was appended; its texts are not set yet.
void TMainForm::ArchivosListInsert(int) {
    bool any = ArchivosList.RowCount() > 0;
    SplitBtn.SetEnabled(any);
    ClearListBtn.SetEnabled(any);
}

// A row is about to leave the list; Count still includes it.
void TMainForm::ArchivosListDeletion(int, int Count) {
    bool othersRemain = Count > 1;
    for (winui::Window* command : std::initializer_list<winui::Window*>{&SplitBtn, &ClearListBtn, &RadioButton1,
                                                                        &RadioButton2, &RadioButton3, &ComboBox1})
        command->SetEnabled(othersRemain);
    AddBtn.SetEnabled(FileEdtNamesFile());
}

// "Quitar de la lista": removes the selected entry.
void TMainForm::miDeleteClick() {
    int row = ArchivosList.SelectedIndex();
    if (row < 0)
        return;
    ArchivosList.DeleteRow(row);
    PutValues();
}

// A key in the list: Delete, with or without Shift or Ctrl, removes the selected entry.
void TMainForm::ArchivosListKeyDown(WORD Key) {
    if (Key != VK_DELETE || ArchivosList.SelectedIndex() < 0)
        return;
    miDeleteClick();
    PutValues();
}

// "&Limpiar": removes every entry, the last first.
void TMainForm::ClearListBtnClick() {
    for (int row = ArchivosList.RowCount() - 1; row >= 0; --row)
        ArchivosList.DeleteRow(row);
    PutValues();
}

// "&Partir": the progress dialog runs the split of the whole list and returns when it has ended.
void TMainForm::SplitBtnClick() {
    if (ArchivosList.RowCount() == 0 || !FShowPartirFrm || FRunOn)
        return;
    FRunOn = true;
    FShowPartirFrm();
    FRunOn = false;
    if (FCloseAfterRun) {
        FCloseAfterRun = false;
        Close();
    }
}
