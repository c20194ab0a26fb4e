#include "winui/Utf8.h"

#include <windows.h>

namespace winui {

std::wstring Widen(std::string_view utf8) {
    if (utf8.empty())
        return {};
    const int size = static_cast<int>(utf8.size());
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), length);
    return wide;
}

std::string Narrow(std::wstring_view wide) {
    if (wide.empty())
        return {};
    const int size = static_cast<int>(wide.size());
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), length, nullptr, nullptr);
    return utf8;
}

namespace {

bool IsSeparator(wchar_t c) {
    return c == L'\\' || c == L'/';
}

// A path into the system's device namespace ("\\.\") or one already in the long form ("\\?\"), with either kind of
// slash: it takes no prefix of ours, and above all is no share.
bool IsDevicePath(std::wstring_view path) {
    return path.size() >= 4 && IsSeparator(path[0]) && IsSeparator(path[1]) && (path[2] == L'.' || path[2] == L'?') &&
           IsSeparator(path[3]);
}

} // namespace

std::wstring SystemPath(std::string_view utf8Path) {
    std::wstring path = Widen(utf8Path);
    // Folders are limited to MAX_PATH - 12 characters in the classic form, so that a file name of 8.3 fits.
    constexpr size_t kClassicLimit = MAX_PATH - 12;
    // The long form, written with backslashes, is taken literally by the system: it stays as it is.
    if (path.size() < kClassicLimit || path.starts_with(L"\\\\?\\"))
        return path;
    // The prefixed form is taken literally: no "." or "..", no forward slashes, always absolute.
    DWORD length = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (length == 0)
        return path;
    std::wstring full(length, L'\0');
    length = GetFullPathNameW(path.c_str(), length, full.data(), nullptr);
    full.resize(length);
    // A device path, or a long one written with forward slashes, comes back with its slashes and dots resolved as
    // the system resolves them, and keeps its own prefix.
    if (IsDevicePath(path))
        return IsDevicePath(full) ? full : path;
    if (full.starts_with(L"\\\\"))
        return L"\\\\?\\UNC\\" + full.substr(2);
    return L"\\\\?\\" + full;
}

} // namespace winui
