// The restored file while it is being written: a temporary file beside the parts, which the system removes if
// the process ends before it is whole, and which takes the real name only once it is complete.
#pragma once

#include <windows.h>

#include "../common/FileHandle.h"

class PendingFile {
public:
    PendingFile() = default;
    ~PendingFile() { Discard(); }
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    // Creates a new, empty file under a temporary name in the current folder; false (the error in GetLastError)
    // when none can be created there.
    bool Create();
    HANDLE Handle() const { return file_.Get(); }

    // Closes the complete file, still under its temporary name. On false (the error in GetLastError) nothing is
    // left behind.
    bool Close();

    // Gives the closed file its real name, never replacing a file of that name. On false (the error in
    // GetLastError) nothing is left behind.
    bool Publish(const char* name);

    // Closes and removes the file, whatever it holds.
    void Discard();

private:
    bool RemoveOnClose(bool remove);

    FileHandle file_;
    char name_[MAX_PATH] = {};
    bool exists_ = false;
    bool removedOnClose_ = false;
};
