// A file held open as another program holds it: for reading, sharing only what it is told to (nothing by
// default, so no one else can open it), for as long as the holder lives or until it lets go.
#pragma once

#include <windows.h>

#include <string>

#include "winui/Utf8.h"

namespace test_support {

class HeldFile {
public:
    HeldFile() = default;
    explicit HeldFile(const std::string& path, DWORD share = 0) { Hold(path, share); }
    ~HeldFile() { Release(); }
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;

    // Opens path, letting go of any file held before; true when it is held.
    bool Hold(const std::string& path, DWORD share = 0) {
        Release();
        handle_ = CreateFileW(winui::SystemPath(path).c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
        return Held();
    }
    void Release() {
        if (handle_ != INVALID_HANDLE_VALUE)
            CloseHandle(handle_);
        handle_ = INVALID_HANDLE_VALUE;
    }
    bool Held() const { return handle_ != INVALID_HANDLE_VALUE; }

private:
    HANDLE handle_ = INVALID_HANDLE_VALUE;
};

} // namespace test_support
