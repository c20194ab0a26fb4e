// A part file being written: unless it is completed, it is removed again, so only whole parts stay on disk.
#pragma once

#include "common/FileHandle.h"

#include <string>

class PartFile {
public:
    // A new file, shared for reading and writing. A file of that name already there is never opened: IsOpen is
    // false with ERROR_FILE_EXISTS in GetLastError, and Discard leaves that file alone.
    explicit PartFile(std::string path);
    ~PartFile() { Discard(); }
    PartFile(const PartFile&) = delete;
    PartFile& operator=(const PartFile&) = delete;

    bool IsOpen() const { return file_.IsOpen(); }
    HANDLE Get() const { return file_.Get(); }

    // Closes the complete part; false (the error in GetLastError) when the system could not finish it. The part
    // then counts as not completed, and Discard removes it.
    bool Complete();

    // Removes a part that was created and not completed, closing it first if it is still open; false when it
    // could not be removed. A close that failed gives the handle up all the same, so whether the file is ours
    // to remove is kept apart from whether a handle is open.
    bool Discard();

private:
    std::string path_;
    FileHandle file_;
    bool created_ = false;
    bool settled_ = false; // completed, or already removed (or tried to be)
};
