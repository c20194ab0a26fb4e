// The names an entry writes into its destination, checked before its first part: a name that the system or the
// restorer cannot take refuses the entry while nothing is written yet, instead of after gigabytes of parts.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "splitter/Thread/PartNaming.h"

// The longest path the file calls take in their long form ("\\?\" and the path and its final zero in 32,767
// units), in UTF-16 units as the file system counts them; the longest name, kMaxNameUnits, is the parts' own.
inline constexpr size_t kMaxPathUnits = 32767 - 4 - 1;

enum class NameProblem {
    RestorerFields, // the restorer image cannot hold the name (FitsPatchBlock)
    NameTooLong,    // a file's name passes kMaxNameUnits
    PathTooLong,    // folder and name together pass kMaxPathUnits
    Exists,         // a file or folder of a name written beside the parts is already in the destination
};

struct NameRefusal {
    NameProblem problem = NameProblem::NameTooLong;
    std::string name; // the file name, the name that is too long, or the whole path that is too long or taken
};

// The names written for fileName cut into partCount parts: the last part's (the longest of the parts'), the
// restorer's, and those of the files written beside them.
std::vector<std::string> EntryFileNames(const std::string& fileName, int64_t partCount);

// Nothing when every one of those names can be written into folder (which ends with a backslash); otherwise the
// first that cannot, and why.
std::optional<NameRefusal> CheckEntryNames(const std::string& folder, const std::string& fileName, int64_t partCount);
