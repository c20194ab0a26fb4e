// The console's stop keys. Ctrl+C and Ctrl+Break ask the work to stop; so do closing the console, logging off and
// shutting down, which also hold the process (for the few seconds the system gives) until the work has ended,
// so that it ends as a stop does and leaves nothing half written.
#pragma once

#include <windows.h>

class ConsoleStop {
public:
    ConsoleStop();  // takes the keys
    ~ConsoleStop(); // lets them go
    ConsoleStop(const ConsoleStop&) = delete;
    ConsoleStop& operator=(const ConsoleStop&) = delete;

    // Signalled when a stop is asked (auto-reset: one wait sees it once); Asked stays true.
    HANDLE Event() const;
    bool Asked() const;
    // The work has ended: a close waits no longer.
    void WorkEnded();
};
