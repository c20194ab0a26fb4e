// The console program's exit codes, which scripts test.
#pragma once

enum ConsoleExit : int {
    kExitDone = 0,       // everything asked was done
    kExitFileFailed = 1, // some file could not be split or joined; each is named
    kExitWrongLine = 2,  // the command line is wrong; nothing was touched
    kExitStopped = 3,    // Ctrl+C or Ctrl+Break stopped the work
};
