// /unir: the set of parts that the named file belongs to joined by the join engine, with no window and no box;
// returns the exit code.
#pragma once

#include "app/ConsoleCommand.h"
#include "app/ConsoleOutput.h"
#include "app/ConsoleStop.h"

int RunConsoleJoin(const ConsoleCommand& command, ConsoleOutput& output, ConsoleStop& stop);
