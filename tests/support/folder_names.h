// Folders as the tests see them: what a folder holds, to show that a run wrote nothing where it should not, and
// the Linux folders that ctest's fixture scripts prepare, as the programs see them.
#pragma once

#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace test_support {

// The names in a folder, without "." and "..", in the order the system lists them.
inline std::vector<std::string> FolderNames(const std::string& folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            std::string name = found.cFileName;
            if (name != "." && name != "..")
                names.push_back(name);
        } while (FindNextFileA(search, &found));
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
