// The files a split of one file would write into a folder that are there already. The window's worker writes
// its parts and restorer over files of those names; the console program refuses such a file instead, before
// anything of it is written.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The first name (folder + name) among the parts 0 .. partCount - 1 of fileName, its restorer and the files
// written beside them that exists in folder (which ends with a backslash); nothing when none does.
std::optional<std::string> FirstExistingName(const std::string& folder, const std::string& fileName, int64_t partCount);
