#include "app/ExistingNames.h"

#include "splitter/Thread/EntryNames.h"
#include "winui/Utf8.h"

#include <windows.h>

namespace {

bool Exists(const std::string& path) {
    return GetFileAttributesW(winui::SystemPath(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The number n of a part name "<fileName>.<n>" as the splitter writes it (decimal, no leading zero), below
// partCount; -1 for any other name. Names are compared as the file system does, in any case.
int64_t PartNumberOf(const std::wstring& found, const std::wstring& fileName, int64_t partCount) {
    if (found.size() <= fileName.size() + 1 || found[fileName.size()] != L'.')
        return -1;
    if (CompareStringOrdinal(found.c_str(), static_cast<int>(fileName.size()), fileName.c_str(),
                             static_cast<int>(fileName.size()), TRUE) != CSTR_EQUAL)
        return -1;
    const std::wstring digits = found.substr(fileName.size() + 1);
    if (digits.size() > 10 || (digits.size() > 1 && digits[0] == L'0'))
        return -1;
    int64_t n = 0;
    for (wchar_t c : digits) {
        if (c < L'0' || c > L'9')
            return -1;
        n = n * 10 + (c - L'0');
    }
    return n < partCount ? n : -1;
}

} // namespace

std::optional<std::string> FirstExistingName(const std::string& folder, const std::string& fileName,
                                             int64_t partCount) {
    // The restorer and the files beside the parts, then the parts: one listing of the folder finds them all, however
    // many parts there are.
    for (const std::string& name : EntryFileNames(fileName, partCount))
        if (Exists(folder + name))
            return folder + name;
    const std::wstring wideName = winui::Widen(fileName);
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileExW(winui::SystemPath(folder + fileName + ".*").c_str(), FindExInfoBasic, &found,
                                     FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE)
        return std::nullopt;
    std::optional<std::string> existing;
    do {
        if (PartNumberOf(found.cFileName, wideName, partCount) >= 0)
            existing = folder + winui::Narrow(found.cFileName);
    } while (!existing && FindNextFileW(search, &found));
    FindClose(search);
    return existing;
}
