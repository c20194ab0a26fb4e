/*
 * Drives a system timer from the message-only window the constructor creates: Arm asks for ticks
 * under one fixed id, SetEnabled and SetInterval arm or kill it, and HandleMessage hands each tick
 * to OnTimer only while enabled_ holds.
 */
#include "winui/Timer.h"

namespace winui {

namespace {
constexpr UINT_PTR kTimerId = 1;
}

Timer::Timer(UINT intervalMs) : interval_(intervalMs) {
    CreateCustom("winui.Timer", 0, 0, "", 0, 0, 0, 0, HWND_MESSAGE);
}

bool Timer::Arm() {
    if (!hwnd_ || interval_ == 0)
        return false;
    return SetTimer(hwnd_, kTimerId, interval_, nullptr) != 0;
}

bool Timer::SetEnabled(bool enabled) {
    if (!enabled) {
        if (hwnd_)
            KillTimer(hwnd_, kTimerId);
        enabled_ = false;
        return true;
    }
    // A second SetTimer with the same window and id replaces the first, so enabling again restarts
    // the count.
    enabled_ = Arm();
    return enabled_;
}

bool Timer::SetInterval(UINT intervalMs) {
    interval_ = intervalMs;
    return enabled_ ? SetEnabled(true) : true;
}

LRESULT Timer::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    // A tick already queued when the timer was disabled is dropped.
    if (msg == WM_TIMER && wParam == kTimerId) {
        if (enabled_ && OnTimer)
            OnTimer();
        return 0;
    }
    return CustomWindow::HandleMessage(msg, wParam, lParam);
}

} // namespace winui
