// The restorer's task bar button during a restore: the percentage while it runs, red while the box of a failed
// restore is up, and a flash when a restore ends while the user is in another program. Nothing shows in high
// contrast. The calls go through a table, the shell's by default, which a test replaces to see them.
#pragma once

#include <windows.h>

#include <stdint.h>

struct TaskbarCalls {
    enum State { None, Normal, Error };
    void (*setState)(HWND window, State state);
    void (*setValue)(HWND window, uint64_t done, uint64_t total);
    void (*flash)(HWND window);
    bool (*highContrast)();
    bool (*inForeground)();
};

// The shell's task bar list, looked up through COM when first needed (nothing where the system has none), and
// FlashWindowEx.
extern const TaskbarCalls kShellTaskbarCalls;

// The table the button is told through; until then, and with nullptr, nothing is told.
void UseTaskbarCalls(const TaskbarCalls* calls);

void TaskbarRestoreProgress(HWND window, unsigned percent);
// The restore has ended: the button shows red when it failed and nothing otherwise, and flashes when the user is
// elsewhere. TaskbarRestoreClosed takes the red off once the outcome's box has gone.
void TaskbarRestoreEnded(HWND window, bool failed);
void TaskbarRestoreClosed(HWND window);
