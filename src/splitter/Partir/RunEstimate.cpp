#include "splitter/Partir/RunEstimate.h"

#include <cmath>

namespace {

// Below this a run counts as stalled: no time left can be told.
constexpr double kStalledRate = 1.0;

} // namespace

void RunEstimate::Start(uint64_t nowMs, int64_t done) {
    *this = RunEstimate{};
    lastMs_ = nowMs;
    lastDone_ = done;
}

void RunEstimate::Pause(uint64_t nowMs) {
    if (paused_)
        return;
    paused_ = true;
    lastMs_ = nowMs;
}

void RunEstimate::Resume(uint64_t nowMs) {
    if (!paused_)
        return;
    paused_ = false;
    lastMs_ = nowMs;
}

void RunEstimate::Sample(uint64_t nowMs, int64_t done, int64_t total) {
    // Bytes written while paused (the block that was on its way) are taken as they are, with no time.
    if (paused_ || nowMs <= lastMs_) {
        if (paused_) {
            lastMs_ = nowMs > lastMs_ ? nowMs : lastMs_;
            lastDone_ = done;
        }
        return;
    }
    const double dt = static_cast<double>(nowMs - lastMs_);
    const double written = static_cast<double>(done - lastDone_);
    lastMs_ = nowMs;
    lastDone_ = done;
    runningMs_ += dt;

    // An average that weighs each moment by how recent it is; the weight missing at the start (the average
    // starts from nothing) is made up by dividing by the weight there is.
    const double weight = 1 - std::exp(-dt / kRateSmoothingMs);
    averageRate_ += weight * (written * 1000.0 / dt - averageRate_);
    rate_ = averageRate_ / (1 - std::exp(-runningMs_ / kRateSmoothingMs));

    if (!Steady())
        return;
    const double remaining = static_cast<double>(total > done ? total - done : 0);
    if (rate_ < kStalledRate) {
        left_ = -1;
        return;
    }
    const double told = remaining / rate_;
    if (left_ < 0) {
        left_ = told;
        return;
    }
    // The count-down runs on by the time gone and is pulled towards what the rate tells.
    const double counted = left_ > dt / 1000.0 ? left_ - dt / 1000.0 : 0;
    left_ = counted + (1 - std::exp(-dt / kLeftSmoothingMs)) * (told - counted);
}

std::optional<double> RunEstimate::BytesPerSecond() const {
    if (!Steady())
        return std::nullopt;
    return rate_;
}

std::optional<double> RunEstimate::SecondsLeft() const {
    if (!Steady() || paused_ || left_ < 0)
        return std::nullopt;
    return left_;
}
