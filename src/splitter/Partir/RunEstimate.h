// How fast a run goes and how long it has left, from the bytes it has written by a clock. The rate is a moving
// average over the last few seconds of running time; the time left follows its own count-down, drawn towards what
// the rate says, so that it neither jumps from one reading to the next nor lags far behind a real change. Paused
// time counts for nothing. Readings before the run has gone on for kSteadyAfterMs are not shown.
#pragma once

#include <cstdint>
#include <optional>

class RunEstimate {
public:
    static constexpr uint64_t kSteadyAfterMs = 2000;
    // The time constants of the rate's average and of the pull on the count-down.
    static constexpr double kRateSmoothingMs = 3000;
    static constexpr double kLeftSmoothingMs = 4000;

    // The run starts (again) at nowMs with done bytes written; everything measured before is forgotten.
    void Start(uint64_t nowMs, int64_t done);
    // done of total bytes are written at nowMs; nowMs never goes back.
    void Sample(uint64_t nowMs, int64_t done, int64_t total);
    void Pause(uint64_t nowMs);
    void Resume(uint64_t nowMs);

    bool Paused() const { return paused_; }
    // The run has gone on long enough for its readings to be shown.
    bool Steady() const { return runningMs_ >= kSteadyAfterMs; }
    // Bytes per second; nothing until steady.
    std::optional<double> BytesPerSecond() const;
    // Seconds left; nothing until steady, while paused, or while nothing is being written.
    std::optional<double> SecondsLeft() const;

private:
    uint64_t lastMs_ = 0;
    int64_t lastDone_ = 0;
    double runningMs_ = 0;   // time not paused since the start
    double averageRate_ = 0; // bytes per second, the moving average before its start-up correction
    double rate_ = 0;        // the corrected average
    double left_ = -1;       // the count-down's seconds; negative while it has not begun
    bool paused_ = false;
};
