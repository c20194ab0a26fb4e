// The restored file while it is being written: a temporary file beside the parts, which the system removes if
// the process ends before it is whole, and which takes the real name only once it is complete.
#pragma once

#include <windows.h>

#include "common/FileHandle.h"

class PendingFile {
public:
    PendingFile() = default;
    ~PendingFile() { Discard(); }
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    // Creates a new, empty file under a temporary name in folder (the "\\?\" form, ending with a backslash);
    // false (the error in GetLastError) when none can be created there.
    bool Create(const wchar_t* folder);
    HANDLE Handle() const { return file_.Get(); }

    // Gives the complete file its real name (a full path in the "\\?\" form), never replacing a file of that
    // name, and closes it. The data reach the disk first, and the file is renamed while the system would still
    // remove it, so a process killed at any moment leaves either nothing or the whole file under its name. On
    // false (the error in GetLastError) nothing is left behind.
    bool Publish(const wchar_t* path);

    // Closes and removes the file, whatever it holds.
    void Discard();

private:
    bool RemoveOnClose(bool remove);
    bool Rename(const wchar_t* path);

    FileHandle file_;
    bool exists_ = false;
    bool removedOnClose_ = false;
};
