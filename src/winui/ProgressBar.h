// The common control's progress bar, and a feed that lets another thread drive it in order.
#pragma once

#include "winui/Window.h"

#include <memory>

namespace winui {

class UiDispatcher;

class ProgressBar : public Window {
public:
    bool Create(HWND parent, int left, int top, int width, int height);

    void SetRange(int minimum, int maximum);
    void SetPosition(int position);
    void StepBy(int delta);
    int Position() const;
    int Minimum() const;
    int Maximum() const;
};

// Progress operations issued on any thread and carried out on the UI thread in the order issued. Steps that
// pile up before the UI thread gets to them are joined into one, so a fast producer never floods the queue.
class ProgressFeed {
public:
    ProgressFeed(ProgressBar& bar, UiDispatcher& ui);
    ~ProgressFeed();
    ProgressFeed(const ProgressFeed&) = delete;
    ProgressFeed& operator=(const ProgressFeed&) = delete;

    void SetPosition(int position);
    void SetMaximum(int maximum);
    void StepBy(int delta);

private:
    struct Queue;
    std::shared_ptr<Queue> queue_;
    UiDispatcher& ui_;
    void Push(int kind, int value);
};

} // namespace winui
