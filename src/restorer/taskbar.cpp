#include "restorer/taskbar.h"

namespace {

// None until the program names its table: then nothing is shown.
const TaskbarCalls* gCalls;
// The button shows a state other than none; only its own restore's messages reach it, on the window's thread.
bool gShown;

bool ShowsProgress() {
    return !gCalls->highContrast();
}

} // namespace

void UseTaskbarCalls(const TaskbarCalls* calls) {
    gCalls = calls;
    gShown = false;
}

void TaskbarRestoreProgress(HWND window, unsigned percent) {
    if (!gCalls)
        return;
    if (!ShowsProgress()) {
        if (gShown)
            gCalls->setState(window, TaskbarCalls::None);
        gShown = false;
        return;
    }
    if (!gShown)
        gCalls->setState(window, TaskbarCalls::Normal);
    gShown = true;
    gCalls->setValue(window, percent, 100);
}

void TaskbarRestoreEnded(HWND window, bool failed) {
    if (!gCalls)
        return;
    if (ShowsProgress() && failed) {
        gCalls->setState(window, TaskbarCalls::Error);
        // The red bar stays where the restore stopped; one that ends before any progress shows full.
        if (!gShown)
            gCalls->setValue(window, 1, 1);
        gShown = true;
    } else if (gShown) {
        gCalls->setState(window, TaskbarCalls::None);
        gShown = false;
    }
    if (!gCalls->inForeground())
        gCalls->flash(window);
}

void TaskbarRestoreClosed(HWND window) {
    if (gCalls && gShown)
        gCalls->setState(window, TaskbarCalls::None);
    gShown = false;
}
