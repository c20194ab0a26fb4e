// Picking the file to split: the file-open dialog, the read-only question and the file's size.
#include "splitter/Main/Main.h"

#include "common/FileHandle.h"
#include "splitter/Messages.h"
#include "winui/Utf8.h"

bool TMainForm::FileEdtNamesFile() const {
    std::string path = FileEdt.Text();
    if (path.empty())
        return false;
    DWORD attributes = GetFileAttributesW(winui::SystemPath(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The file box's text changed: a box naming a file lets the size be stated and the file be added.
void TMainForm::FileEdtChange() {
    if (!FileEdtNamesFile())
        return;
    ComboBox1.SetEnabled(true);
    AddBtn.SetEnabled(true);
}

// The picking button, or Enter while the file box names no file.
void TMainForm::FindFileBtnClick() {
    if (!OpenDialog1.Execute(hwnd_))
        return;
    PickFile(OpenDialog1.FileName);
}

FileHandle TMainForm::OpenToPick(const std::string& path, int64_t& size) {
    // No other opener while the size is read, so the size shown is the size of a file nobody is writing.
    FileHandle file(CreateFileW(winui::SystemPath(path).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    LARGE_INTEGER read{};
    if (!file.IsOpen() || !GetFileSizeEx(file.Get(), &read))
        return FileHandle();
    size = read.QuadPart;
    return file;
}

void TMainForm::AskReadOnly(const std::string& path, bool nameIt) {
    if (ReadFileAttributes(path.c_str()) != FILE_ATTRIBUTE_READONLY)
        return;
    // Among several dropped files the question says which one it is about.
    std::string question = MessageText(Message::ReadOnlyQuestion);
    if (nameIt)
        question += "\n\n" + path;
    if (ShowMessageText(question, MB_YESNO | MB_ICONQUESTION) == IDYES)
        SetFileAttributesW(winui::SystemPath(path).c_str(), FILE_ATTRIBUTE_NORMAL);
}

void TMainForm::PickFile(const std::string& path) {
    int64_t size = 0;
    FileHandle file = OpenToPick(path, size);
    if (!file.IsOpen()) {
        ShowMessageNo(Message::CannotAccessFile, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    AskReadOnly(path, false);

    FileEdt.SetText(path);
    // A file dropped or named on the command line is proposed by the next file-open dialog, as a chosen one is.
    OpenDialog1.FileName = path;
    FOriginalSize = size;
    OriginalFileSizeLbl.SetCaption(Convert());
    RadioButton1.SetEnabled(FOriginalSize > 0);
    RadioButton2.SetEnabled(FOriginalSize >= 1024);
    RadioButton3.SetEnabled(FOriginalSize >= 1048576);
}
