// What is already in an entry's destination under a name the entry would write. The worker asks before the
// entry's first part, so that a file of the user's (or a later entry's source) is refused while nothing is written,
// instead of found in the way after gigabytes of parts; the files are created new all the same, so one that
// appears in between ends the run and is left as it is.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The whole path of the first file or folder in folder (which ends with a backslash) that bears a name fileName
// cut into partCount parts would write: the lowest-numbered part, then the restorer, then the files beside them.
// Nothing when none is there (or the folder cannot be listed: creating the first part then says why).
std::optional<std::string> ExistingEntryFile(const std::string& folder, const std::string& fileName, int64_t partCount);
