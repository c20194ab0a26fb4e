#include "pending_file.h"

namespace {

// How many temporary names are tried before the folder is taken to be unusable.
constexpr unsigned kNameAttempts = 64;

} // namespace

bool PendingFile::Create() {
    const DWORD seed = GetTickCount() ^ (GetCurrentProcessId() << 4);
    for (unsigned attempt = 0; attempt < kNameAttempts; ++attempt) {
        // A nonzero number only makes the name; CREATE_NEW below is what claims it.
        UINT unique = (seed + attempt * 40503u) & 0xFFFFu;
        if (unique == 0)
            unique = 1;
        if (GetTempFileNameA(".", "fxl", unique, name_) == 0)
            return false;
        file_ = FileHandle(CreateFileA(name_, GENERIC_READ | GENERIC_WRITE | DELETE, FILE_SHARE_READ, nullptr,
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

bool PendingFile::Close() {
    if (removedOnClose_) {
        if (!RemoveOnClose(false)) {
            DWORD error = GetLastError();
            Discard();
            SetLastError(error);
            return false;
        }
        removedOnClose_ = false;
    }
    if (!file_.Close()) {
        DWORD error = GetLastError();
        Discard();
        SetLastError(error);
        return false;
    }
    return true;
}

bool PendingFile::Publish(const char* name) {
    // Without MOVEFILE_REPLACE_EXISTING: a file that took the name meanwhile is kept, and this one goes.
    if (!MoveFileExA(name_, name, 0)) {
        DWORD error = GetLastError();
        Discard();
        SetLastError(error);
        return false;
    }
    exists_ = false;
    return true;
}

void PendingFile::Discard() {
    if (!exists_)
        return;
    file_.Close();
    DeleteFileA(name_);
    exists_ = false;
}
