// A source past every 32-bit limit: about 4.5 GiB, sparse (it costs nothing on disk), zero but for distinct bytes
// at the start, around 2 GiB and 4 GiB, and at the end, where 31- and 32-bit sizes break; with the reads that
// check its parts and its rebuilt copy.
#pragma once

#include "winui/Utf8.h"

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

namespace big_file {

inline constexpr int64_t kGiB = int64_t{1} << 30;
inline constexpr int64_t kSize = 4 * kGiB + kGiB / 2 + 12345;

struct Mark {
    int64_t at;
    char byte;
};
inline constexpr Mark kMarks[] = {
    {0, 'a'},
    {2 * kGiB - 1, 'b'},
    {2 * kGiB, 'c'},
    {2 * kGiB + 1, 'd'},
    {4 * kGiB - 2, 'e'},
    {4 * kGiB - 1, 'f'},
    {4 * kGiB, 'g'},
    {4 * kGiB + 1, 'h'},
    {kSize - 1, 'z'},
};

// The size of a file, or -1 when it cannot be read.
inline int64_t SizeOf(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(winui::SystemPath(path).c_str(), GetFileExInfoStandard, &data))
        return -1;
    return (static_cast<int64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

inline bool WriteAt(HANDLE file, int64_t at, const void* data, DWORD size) {
    LARGE_INTEGER where{};
    where.QuadPart = at;
    DWORD written = 0;
    return SetFilePointerEx(file, where, nullptr, FILE_BEGIN) && WriteFile(file, data, size, &written, nullptr) &&
           written == size;
}

// The byte at an offset of a file, or '?' when it cannot be read.
inline char ReadAt(const std::string& path, int64_t at) {
    HANDLE file =
        CreateFileW(winui::SystemPath(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    char byte = '?';
    LARGE_INTEGER where{};
    where.QuadPart = at;
    DWORD got = 0;
    if (file != INVALID_HANDLE_VALUE && SetFilePointerEx(file, where, nullptr, FILE_BEGIN))
        ReadFile(file, &byte, 1, &got, nullptr);
    if (file != INVALID_HANDLE_VALUE)
        CloseHandle(file);
    return got == 1 ? byte : '?';
}

// The sparse source at path, kSize bytes with the marks; false when it could not be made.
inline bool MakeSource(const std::string& path) {
    HANDLE file = CreateFileW(winui::SystemPath(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER end{};
    end.QuadPart = kSize;
    bool made = SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && SetEndOfFile(file);
    for (const Mark& mark : kMarks)
        made = made && WriteAt(file, mark.at, &mark.byte, 1);
    CloseHandle(file);
    return made && SizeOf(path) == kSize;
}

// Compares two files block by block; the offset of the first difference, or -1 when they are equal.
inline int64_t FirstDifference(const std::string& a, const std::string& b) {
    HANDLE fa = CreateFileW(winui::SystemPath(a).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    HANDLE fb = CreateFileW(winui::SystemPath(b).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    int64_t at = 0, difference = 0;
    constexpr DWORD kChunk = 8 << 20;
    auto bufferA = std::make_unique<char[]>(kChunk), bufferB = std::make_unique<char[]>(kChunk);
    for (;;) {
        DWORD gotA = 0, gotB = 0;
        if (fa == INVALID_HANDLE_VALUE || fb == INVALID_HANDLE_VALUE ||
            !ReadFile(fa, bufferA.get(), kChunk, &gotA, nullptr) ||
            !ReadFile(fb, bufferB.get(), kChunk, &gotB, nullptr) || gotA != gotB ||
            std::memcmp(bufferA.get(), bufferB.get(), gotA) != 0) {
            difference = at;
            break;
        }
        if (gotA == 0) {
            difference = -1;
            break;
        }
        at += gotA;
    }
    if (fa != INVALID_HANDLE_VALUE)
        CloseHandle(fa);
    if (fb != INVALID_HANDLE_VALUE)
        CloseHandle(fb);
    return difference;
}

} // namespace big_file
