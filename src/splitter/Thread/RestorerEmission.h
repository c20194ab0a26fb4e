// Writing the restorer beside an entry's parts: the template saved, then its patch block filled in.
#pragma once

#include "splitter/Thread/SplitReport.h"

#include <optional>
#include <string>

// Writes "Restaurador de <fileName>.exe" into folder (which ends with a backslash) for partCount parts.
// Returns the failure that must end the run, or nothing when the restorer is in place.
std::optional<SplitFailure> EmitRestorer(const std::string& folder, const std::string& fileName, int partCount);

// Copies text's bytes to field and one zero byte after them; nothing else is touched.
void PutFieldString(const std::string& text, char* field);
