// A window's task bar button: the progress it shows and its call for attention. The system's button is the shell's
// task bar list, looked up when first used; a test puts its own in place to see what is asked of it.
#pragma once

#include <windows.h>

#include <cstdint>

namespace winui {

class TaskbarButton {
public:
    enum class State { None, Normal, Paused, Error };

    virtual ~TaskbarButton() = default;
    virtual void SetState(HWND window, State state) = 0;
    // done of total, total above 0; shown in the colour of the state set last.
    virtual void SetValue(HWND window, uint64_t done, uint64_t total) = 0;
    // Flashes the button until the user brings the window to the foreground.
    virtual void Flash(HWND window) = 0;
};

// The system's button, for windows of the calling thread (the UI thread): progress through ITaskbarList3 where the
// shell has it (Windows 7 and later), nothing where it has not; the flash through FlashWindowEx.
TaskbarButton& SystemTaskbarButton();

// True while the user has a high-contrast theme on, when the button shows no progress.
bool HighContrastOn();

// True when the foreground window belongs to this process.
bool ProgramInForeground();

} // namespace winui
