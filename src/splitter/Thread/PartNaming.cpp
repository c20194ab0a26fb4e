#include "splitter/Thread/PartNaming.h"

#include "winui/Utf8.h"

std::string FileNameOf(const std::string& path) {
    size_t last = path.find_last_of("\\:");
    return last == std::string::npos ? path : path.substr(last + 1);
}

std::string FolderOf(const std::string& path) {
    size_t last = path.find_last_of('\\');
    return last == std::string::npos ? std::string() : path.substr(0, last + 1);
}

std::string WithTrailingBackslash(const std::string& folder) {
    if (!folder.empty() && folder.back() == '\\')
        return folder;
    return folder + '\\';
}

std::string PartFileName(const std::string& baseName, int n) {
    return baseName + "." + std::to_string(n);
}

std::optional<std::string> OverlongPartName(const std::string& baseName, int64_t partCount) {
    const size_t nameUnits = winui::Widen(FileNameOf(baseName)).size();
    // Names grow with the digits of their number: the first part of each length of number is the one to check.
    int64_t first = 0;
    for (size_t digits = 1; first < partCount; ++digits, first = first == 0 ? 10 : first * 10)
        if (nameUnits + 1 + digits > kMaxNameUnits)
            return PartFileName(baseName, static_cast<int>(first));
    return std::nullopt;
}
