// Owns one kernel object handle whose "none" is nullptr (a thread, an event) and closes it once: the same
// shape as FileHandle, whose "none" is INVALID_HANDLE_VALUE.
#pragma once

#include <windows.h>

#include <utility>

namespace winui {

class KernelHandle {
public:
    explicit KernelHandle(HANDLE handle = nullptr) : handle_(handle) {}
    ~KernelHandle() { Close(); }
    KernelHandle(const KernelHandle&) = delete;
    KernelHandle& operator=(const KernelHandle&) = delete;
    KernelHandle(KernelHandle&& other) noexcept : handle_(other.Release()) {}
    KernelHandle& operator=(KernelHandle&& other) noexcept {
        if (this != &other) {
            Close();
            handle_ = other.Release();
        }
        return *this;
    }

    bool IsOpen() const { return handle_ != nullptr; }
    HANDLE Get() const { return handle_; }

    // Closes the handle now; false (the error in GetLastError) when the system refused.
    bool Close() {
        if (!IsOpen())
            return true;
        return CloseHandle(Release()) != FALSE;
    }

    // Gives the handle up without closing it.
    HANDLE Release() { return std::exchange(handle_, nullptr); }

private:
    HANDLE handle_;
};

} // namespace winui
