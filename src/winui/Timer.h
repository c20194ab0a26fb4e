// A timer of the UI thread: ticks every Interval milliseconds while enabled. It owns a message-only window, so
// its ticks come through the message loop (after pending painting) and need no form.
#pragma once

#include "winui/Window.h"

#include <functional>

namespace winui {

class Timer : public CustomWindow {
public:
    explicit Timer(UINT intervalMs = 1000);

    // Enabling (re)starts the count; returns false when the system could not arm the timer.
    bool SetEnabled(bool enabled);
    bool Enabled() const { return enabled_; }
    // Changing the interval of an enabled timer restarts its count.
    bool SetInterval(UINT intervalMs);
    UINT Interval() const { return interval_; }

    std::function<void()> OnTimer;

protected:
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    bool Arm();
    UINT interval_;
    bool enabled_ = false;
};

} // namespace winui
