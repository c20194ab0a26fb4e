// /partir: the files of the command line split by the split worker, with no window and no box; returns the exit
// code.
#pragma once

#include "app/ConsoleCommand.h"
#include "app/ConsoleOutput.h"
#include "app/ConsoleStop.h"

int RunConsoleSplit(const ConsoleCommand& command, ConsoleOutput& output, ConsoleStop& stop);
