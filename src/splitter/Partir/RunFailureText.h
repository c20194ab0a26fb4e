// The one message that tells the user, after a split run, which files could not be split and why.
#pragma once

#include "splitter/Thread/SplitReport.h"

#include <windows.h>

#include <string>

// The system's text for a Win32 error code in the user's language, without the final full stop and line end;
// "código de error N" when the system has none.
std::string SystemErrorText(DWORD error);

// What the message says of one entry of the report: its line, and a line about the part that was being written
// when the run ended on it; empty when there is nothing to tell of it (it was split, or stopped cleanly).
std::string EntryFailureText(const SplitReport& report, const EntryReport& entry);

// What the message says after the entries' lines when the run failed: a failure outside every entry, and what
// became of the parts already written and of the files not reached; empty for any other end.
std::string RunEndText(const SplitReport& report);

// The message for a run that failed or skipped a file it could not open; empty when there is nothing to
// tell (an end by completion, Cancel, No or the stop button without such a file).
std::string RunFailureText(const SplitReport& report);
