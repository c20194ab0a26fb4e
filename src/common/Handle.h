// Owns one Win32 handle and closes it once; what "none" is and how it closes come from the traits. Plain C++ with
// no runtime of any kind, so the splitter, the thin Win32 layer and the restorer all use it.
#pragma once

#include <windows.h>

template <typename Traits> class OwnedHandle {
public:
    using Type = typename Traits::Type;

    explicit OwnedHandle(Type handle = Traits::None()) : handle_(handle) {}
    ~OwnedHandle() { Close(); }
    OwnedHandle(const OwnedHandle&) = delete;
    OwnedHandle& operator=(const OwnedHandle&) = delete;
    OwnedHandle(OwnedHandle&& other) noexcept : handle_(other.Release()) {}
    OwnedHandle& operator=(OwnedHandle&& other) noexcept {
        if (this != &other) {
            Close();
            handle_ = other.Release();
        }
        return *this;
    }

    bool IsOpen() const { return handle_ != Traits::None(); }
    Type Get() const { return handle_; }

    // Closes the handle now; false (the error in GetLastError) when the system refused.
    bool Close() {
        if (!IsOpen())
            return true;
        return Traits::Close(Release());
    }

    // Gives the handle up without closing it.
    Type Release() {
        Type handle = handle_;
        handle_ = Traits::None();
        return handle;
    }

private:
    Type handle_;
};

// A file, whose "none" is INVALID_HANDLE_VALUE.
struct FileHandleTraits {
    using Type = HANDLE;
    static Type None() { return INVALID_HANDLE_VALUE; }
    static bool Close(Type handle) { return CloseHandle(handle) != FALSE; }
};

// Any other kernel object (a thread, an event, a file mapping), whose "none" is nullptr.
struct KernelHandleTraits {
    using Type = HANDLE;
    static Type None() { return nullptr; }
    static bool Close(Type handle) { return CloseHandle(handle) != FALSE; }
};

using FileHandle = OwnedHandle<FileHandleTraits>;
using KernelHandle = OwnedHandle<KernelHandleTraits>;

// A mapped view of a file, released with UnmapViewOfFile.
struct MappedViewTraits {
    using Type = void*;
    static Type None() { return nullptr; }
    static bool Close(Type view) { return UnmapViewOfFile(view) != FALSE; }
};

using MappedView = OwnedHandle<MappedViewTraits>;

// A folder search, closed with FindClose; its "none" is INVALID_HANDLE_VALUE.
struct FindHandleTraits {
    using Type = HANDLE;
    static Type None() { return INVALID_HANDLE_VALUE; }
    static bool Close(Type search) { return FindClose(search) != FALSE; }
};

using FindHandle = OwnedHandle<FindHandleTraits>;
