// Folders of the fault and peer tests: what a folder holds, to show that a run wrote nothing where it should not,
// and the Linux folders that ctest's fixture scripts prepare, as the programs see them.
#pragma once

#include "../restorer/restorer_driver.h"

#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace faults {

// The names in a folder, without "." and "..".
inline std::vector<std::string> Names(const std::string& folder) {
    return restorer_test::FolderNames(folder);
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

} // namespace faults
