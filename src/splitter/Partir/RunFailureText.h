// The one message that tells the user, after a split run, which files could not be split and why.
#pragma once

#include "splitter/Thread/SplitReport.h"

#include <windows.h>

#include <string>

// The system's text for a Win32 error code in the user's language, without the final full stop and line end;
// "código de error N" when the system has none.
std::string SystemErrorText(DWORD error);

// The message for a run that failed or skipped a file it could not open; empty when there is nothing to
// tell (an end by completion, Cancel, No or the stop button without such a file).
std::string RunFailureText(const SplitReport& report);
