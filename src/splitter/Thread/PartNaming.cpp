/*
 * Plain string helpers over backslash-separated paths; none of them touches the disk.
 */
#include "splitter/Thread/PartNaming.h"

std::string FileNameOf(const std::string& path) {
    // A colon also ends the folder part, so "C:file.txt" gives "file.txt".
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
    // For example base "D:\out\movie.avi" and n 3 give "D:\out\movie.avi.3".
    return baseName + "." + std::to_string(n);
}
