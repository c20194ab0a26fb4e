// The common control's progress bar, and a feed that lets another thread drive it.
#pragma once

#include "winui/Window.h"

#include <cstdint>
#include <functional>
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

// Where a job of several steps stands as a whole: step `step` (from 1) of `steps`, done of total bytes over all.
struct JobStanding {
    int step = 0;
    int steps = 0;
    int64_t done = 0;
    int64_t total = 0;
};

// Progress issued on any thread and shown on the UI thread. Values are 64-bit: a range beyond the bar's 32 bits
// is scaled down, the end of the range staying the end of the bar. The bar is redrawn at most once per interval
// while steps come in; a new position or range, and Flush, show the latest state without waiting. At most one
// hand-off is on its way at any time, and it shows the state as it is when it runs, so a fast producer never
// floods the UI thread. Beside the bar the feed carries the whole job's standing, which every step also advances and
// which each hand-off gives to onJob, after the bar, on the UI thread.
class ProgressFeed {
public:
    static constexpr DWORD kDefaultIntervalMs = 50;
    using JobShow = std::function<void(const JobStanding&)>;

    ProgressFeed(ProgressBar& bar, UiDispatcher& ui, DWORD intervalMs = kDefaultIntervalMs, JobShow onJob = {});
    ~ProgressFeed();
    ProgressFeed(const ProgressFeed&) = delete;
    ProgressFeed& operator=(const ProgressFeed&) = delete;

    void SetPosition(int64_t position);
    void SetMaximum(int64_t maximum);
    void StepBy(int64_t delta);
    // The job's steps and bytes; its position starts at nothing.
    void SetJob(int steps, int64_t total);
    void SetJobStep(int step);
    // The job's total grows (or shrinks) by delta: a step measured other than foreseen, or left out.
    void AdjustJobTotal(int64_t delta);
    // Shows the latest state now if the bar does not show it yet; for before a wait and at the end of a job.
    void Flush();

private:
    struct State;
    std::shared_ptr<State> state_;
    UiDispatcher& ui_;
    DWORD interval_;
    void Update(bool now);
};

} // namespace winui
