// What a folder holds, to show that a run wrote nothing where it should not.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace faults {

// The names in a folder, without "." and "..", in the order the system lists them.
inline std::vector<std::string> Names(const std::string& folder) {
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

} // namespace faults
