#include "splitter/Thread/TakenNames.h"

#include "common/FileHandle.h"
#include "splitter/Thread/PartNaming.h"
#include "splitter/Thread/PartTable.h"
#include "splitter/Thread/RestorerEmission.h"
#include "splitter/Thread/Sidecars.h"
#include "winui/Utf8.h"

#include <windows.h>

#include <vector>

namespace {

bool IsTaken(const std::string& path) {
    return GetFileAttributesW(winui::SystemPath(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Whether text starts with prefix as the file system compares names: without regard to case.
bool StartsWithName(const wchar_t* text, size_t length, const std::wstring& prefix) {
    return length > prefix.size() && CompareStringOrdinal(text, static_cast<int>(prefix.size()), prefix.c_str(),
                                                          static_cast<int>(prefix.size()), TRUE) == CSTR_EQUAL;
}

// The number of a part named by suffix, the text after "<name>.": decimal digits as the parts are named, with no
// sign and no leading zero but in "0" itself; nothing for any other text. A number past the largest part count
// comes back as that count plus one, which no split reaches.
std::optional<int64_t> PartNumberOf(const std::wstring& suffix) {
    if (suffix.empty() || (suffix[0] == L'0' && suffix.size() > 1))
        return std::nullopt;
    int64_t n = 0;
    for (wchar_t unit : suffix) {
        if (unit < L'0' || unit > L'9')
            return std::nullopt;
        if (n <= kMaxPartCount)
            n = n * 10 + (unit - L'0');
    }
    return n <= kMaxPartCount ? n : kMaxPartCount + 1;
}

// The lowest number below partCount of a part of fileName already in folder; -1 when there is none. The folder
// is listed once for "<fileName>.*", never probed part by part: a count can pass two thousand million.
int64_t LowestTakenPart(const std::string& folder, const std::string& fileName, int64_t partCount) {
    if (partCount <= 0)
        return -1;
    const std::wstring prefix = SystemFileName(fileName) + L".";
    WIN32_FIND_DATAW found{};
    FindHandle search(FindFirstFileExW(winui::SystemPath(folder + fileName + ".*").c_str(), FindExInfoBasic, &found,
                                       FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH));
    int64_t lowest = -1;
    if (!search.IsOpen())
        return lowest;
    do {
        // The pattern also matches "<fileName>" itself and names whose short form alone fits it.
        const size_t length = wcsnlen(found.cFileName, MAX_PATH);
        if (!StartsWithName(found.cFileName, length, prefix))
            continue;
        const std::optional<int64_t> n =
            PartNumberOf(std::wstring(found.cFileName + prefix.size(), found.cFileName + length));
        if (n && *n < partCount && (lowest < 0 || *n < lowest))
            lowest = *n;
    } while (FindNextFileW(search.Get(), &found));
    return lowest;
}

} // namespace

std::optional<std::string> ExistingEntryFile(const std::string& folder, const std::string& fileName,
                                             int64_t partCount) {
    const int64_t part = LowestTakenPart(folder, fileName, partCount);
    if (part >= 0)
        return PartFileName(folder + fileName, static_cast<int>(part));
    std::vector<std::string> others = {RestorerFileName(fileName)};
    for (std::string& sidecar : SidecarNames(fileName))
        others.push_back(std::move(sidecar));
    for (const std::string& name : others) {
        if (IsTaken(folder + name))
            return folder + name;
    }
    return std::nullopt;
}
