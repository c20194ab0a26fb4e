#include "restorer/pending_file.h"
#include "restorer/text.h"

#include <stddef.h>

namespace {

// How many temporary names are tried before the folder is taken to be unusable.
constexpr unsigned kNameAttempts = 64;

// Kept out of the stack frames, which have no room for large arrays here.
wchar_t gTemporaryName[kPathCapacity];
union RenameRequest {
    FILE_RENAME_INFO info;
    unsigned char bytes[sizeof(FILE_RENAME_INFO) + kPathCapacity * sizeof(wchar_t)];
} gRename;

void AddHex(TextBuilder& out, unsigned value) {
    wchar_t digits[5];
    for (int i = 3; i >= 0; --i) {
        const unsigned digit = value & 0xFu;
        digits[i] = static_cast<wchar_t>(digit < 10 ? L'0' + digit : L'a' + digit - 10);
        value >>= 4;
    }
    digits[4] = 0;
    out.Add(digits);
}

} // namespace

bool PendingFile::Create(const wchar_t* folder) {
    const DWORD seed = GetTickCount() ^ (GetCurrentProcessId() << 4);
    for (unsigned attempt = 0; attempt < kNameAttempts; ++attempt) {
        // The number only makes the name; CREATE_NEW below is what claims it.
        TextBuilder name(gTemporaryName, kPathCapacity);
        name.Add(folder).Add(L"fxl");
        AddHex(name, (seed + attempt * 40503u) & 0xFFFFu);
        name.Add(L".tmp");
        if (!name.Fits()) {
            SetLastError(ERROR_FILENAME_EXCED_RANGE);
            return false;
        }
        file_ = FileHandle(CreateFileW(name.Text(), GENERIC_READ | GENERIC_WRITE | DELETE, FILE_SHARE_READ, nullptr,
                                       CREATE_NEW, FILE_ATTRIBUTE_ARCHIVE, nullptr));
        if (file_.IsOpen()) {
            exists_ = true;
            // From here on the system removes the file should the process end before it is complete. A file
            // system that cannot do it still gets the file removed by Discard.
            removedOnClose_ = RemoveOnClose(true);
            return true;
        }
        DWORD error = GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)
            return false;
    }
    SetLastError(ERROR_FILE_EXISTS);
    return false;
}

bool PendingFile::RemoveOnClose(bool remove) {
    FILE_DISPOSITION_INFO disposition;
    disposition.DeleteFile = remove ? TRUE : FALSE;
    return SetFileInformationByHandle(file_.Get(), FileDispositionInfo, &disposition, sizeof disposition) != FALSE;
}

// The system's own form of a "\\?\" path ("\??\"), which a rename through the handle takes.
bool PendingFile::Rename(const wchar_t* path) {
    TextBuilder name(gRename.info.FileName, kPathCapacity);
    name.Add(L"\\??\\").Add(path + 4);
    gRename.info.ReplaceIfExists = FALSE;
    gRename.info.RootDirectory = nullptr;
    gRename.info.FileNameLength = name.Length() * static_cast<DWORD>(sizeof(wchar_t));
    const DWORD size = static_cast<DWORD>(offsetof(FILE_RENAME_INFO, FileName) + (name.Length() + 1) * sizeof(wchar_t));
    return SetFileInformationByHandle(file_.Get(), FileRenameInfo, &gRename.info, size) != FALSE;
}

bool PendingFile::Publish(const wchar_t* path) {
    // Without a replace: a file that took the name meanwhile is kept, and this one goes.
    // The data reach the disk before the file takes the name.
    bool named = FlushFileBuffers(file_.Get()) != FALSE;
    const bool flushed = named;
    named = named && Rename(path);
    // A file system that will not rename a file it is to remove gets the rename once that is undone.
    const DWORD refusal = GetLastError();
    if (flushed && !named && removedOnClose_ && (refusal == ERROR_DELETE_PENDING || refusal == ERROR_ACCESS_DENIED)) {
        if (RemoveOnClose(false)) {
            removedOnClose_ = false;
            named = Rename(path);
        }
    }
    if (!named) {
        DWORD error = GetLastError();
        Discard();
        SetLastError(error);
        return false;
    }
    // Named now; a failure from here on removes it under its new name, so still nothing is left behind.
    if (removedOnClose_ && !RemoveOnClose(false)) {
        DWORD error = GetLastError();
        RemoveOnClose(true);
        file_.Close();
        DeleteFileW(path);
        exists_ = false;
        SetLastError(error);
        return false;
    }
    removedOnClose_ = false;
    exists_ = false;
    if (!file_.Close()) {
        DWORD error = GetLastError();
        DeleteFileW(path);
        SetLastError(error);
        return false;
    }
    return true;
}

void PendingFile::Discard() {
    if (!exists_)
        return;
    file_.Close();
    DeleteFileW(gTemporaryName);
    exists_ = false;
}
