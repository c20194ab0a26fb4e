// The paths a command line names, made absolute as the system reads them.
#pragma once

#include "app/ConsoleCommand.h"
#include "app/ConsoleOutput.h"

#include <optional>
#include <string>

// The path made absolute, as the system reads it; the path as it is when that fails.
std::string FullPathOf(const std::string& path);

// The folder that /destino names, absolute and ending in a backslash, in destination (left empty when the command
// names none). When it names no existing folder, says so on the error stream with nothingDone as its last line and
// returns false.
bool DestinationOf(const ConsoleCommand& command, ConsoleOutput& output, const char* nothingDone,
                   std::optional<std::string>& destination);
