// Writing the restorer beside an entry's parts.
#pragma once

#include "splitter/Thread/SplitReport.h"

#include <optional>
#include <string>

// Writes "Restaurador de <fileName>.exe" into folder (which ends with a backslash) for partCount parts.
// Returns the failure that must end the run, or nothing when the restorer is in place.
std::optional<SplitFailure> EmitRestorer(const std::string& folder, const std::string& fileName, int partCount);
