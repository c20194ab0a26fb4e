// Folders as the tests see them: what a folder holds, to show that a run wrote nothing where it should not, and
// the Linux folders that ctest's fixture scripts prepare, as the programs see them.
#pragma once

#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace test_support {

// UTF-8 and UTF-16, for the folders' names; here of its own, as not every test links the thin layer.
inline std::wstring WideName(const std::string& utf8) {
    std::wstring wide(utf8.size(), L'\0');
    wide.resize(static_cast<size_t>(MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()),
                                                        wide.data(), static_cast<int>(wide.size()))));
    return wide;
}
inline std::string Utf8Name(const std::wstring& wide) {
    std::string utf8(wide.size() * 3, '\0');
    utf8.resize(static_cast<size_t>(WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                                        utf8.data(), static_cast<int>(utf8.size()), nullptr, nullptr)));
    return utf8;
}

// The names in a folder (UTF-8), without "." and "..", in the order the system lists them.
inline std::vector<std::string> FolderNames(const std::string& folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAW found;
    std::wstring pattern = WideName(folder + "\\*");
    // A folder deeper than the classic limit is listed through its long form.
    if (pattern.size() >= MAX_PATH - 12 && pattern.rfind(L"\\\\", 0) != 0)
        pattern = L"\\\\?\\" + pattern;
    HANDLE search = FindFirstFileW(pattern.c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            std::string name = Utf8Name(found.cFileName);
            if (name != "." && name != "..")
                names.push_back(name);
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    return names;
}

// The Linux folder named by an environment variable, as the program sees it through the root drive; empty when
// the variable is not set.
inline std::string DriveFolder(const char* variable) {
    const char* mounted = std::getenv(variable);
    if (!mounted || !*mounted)
        return std::string();
    std::string path = std::string("Z:") + mounted;
    for (char& ch : path)
        if (ch == '/')
            ch = '\\';
    return path;
}

} // namespace test_support
