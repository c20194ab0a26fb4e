/*
 * Runs this thread as a message loop until done() holds. Each pass reports a first stop once,
 * sleeps until the stop event, a message or the next tick, dispatches what is queued, and then
 * ticks if the tick is due.
 */
#include "app/ConsoleLoop.h"

#include "winui/Utf8.h"

#include <windows.h>

#include <string>

void ServeUntil(const std::function<bool()>& done, ConsoleStop& stop, const std::function<void()>& onStop,
                const std::function<void()>& tick) {
    bool stopSeen = false;
    ULONGLONG nextTick = GetTickCount64() + kTickMs;
    while (!done()) {
        if (!stopSeen && stop.Asked()) {
            stopSeen = true;
            onStop();
        }
        ULONGLONG now = GetTickCount64();
        // The wait ends at the next tick: with now at 1000 and nextTick at 1250 it waits 250 ms,
        // and a tick already due waits 0.
        DWORD wait = now >= nextTick ? 0 : static_cast<DWORD>(nextTick - now);
        HANDLE asked = stop.Event();
        MsgWaitForMultipleObjectsEx(1, &asked, wait, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        MSG msg;
        while (!done() && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT)
                continue; // nothing here ends by a quit message: the work's own end ends the wait
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        if (GetTickCount64() >= nextTick) {
            tick();
            nextTick = GetTickCount64() + kTickMs;
        }
    }
}
