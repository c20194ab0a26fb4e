// The stop and pause requests of one join, made from any thread and obeyed by the join between two blocks, inside a
// part too. A window's worker and the console each hold one.
#pragma once

#include "common/Handle.h"

#include <atomic>

class JoinControl {
public:
    JoinControl();
    virtual ~JoinControl() = default;
    JoinControl(const JoinControl&) = delete;
    JoinControl& operator=(const JoinControl&) = delete;

    // From any thread; each returns at once. A stop also wakes a paused join.
    void RequestStop();
    void RequestPause();
    void RequestResume();
    bool StopRequested() const { return stop_.load(); }
    bool PauseRequested() const { return pause_.load(); }

    // Called by the join between blocks: waits while a pause is asked for; false once a stop is. A worker thread
    // that has requests of its own overrides it to obey those.
    virtual bool CheckPoint();

private:
    std::atomic<bool> stop_{false};
    std::atomic<bool> pause_{false};
    KernelHandle wake_; // manual-reset: set by resume and stop
};
