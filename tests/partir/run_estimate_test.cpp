// The run's time left and speed as the user reads them: fed by a clock of the test's own and byte counts, as the
// progress feed hands them over (every 50 ms) and read as the status bar reads them (every 500 ms).
#include <gtest/gtest.h>

#include "splitter/Partir/RunEstimate.h"
#include "splitter/Partir/RunStatusText.h"

#include <cmath>
#include <functional>
#include <optional>
#include <vector>

namespace {

constexpr double kMB = 1024.0 * 1024.0;
constexpr double kGB = 1024.0 * kMB;
constexpr uint64_t kFeedMs = 50;
constexpr uint64_t kReadMs = 500;

struct Reading {
    uint64_t ms;
    std::optional<double> rate;
    std::optional<double> left;
    double trueLeft; // what the rest of the run takes at the rate it will go from here
};

// A run of total bytes whose rate (bytes per second) at each moment the function gives; 0 is a stall.
class FedRun {
public:
    FedRun(double total, std::function<double(uint64_t ms)> rate) : total_(total), rate_(std::move(rate)) {
        estimate.Start(0, 0);
    }

    // Goes on until untilMs, feeding and reading.
    void To(uint64_t untilMs) {
        while (now_ < untilMs) {
            now_ += kFeedMs;
            done_ = std::min(total_, done_ + rate_(now_) * kFeedMs / 1000.0);
            estimate.Sample(now_, static_cast<int64_t>(done_), static_cast<int64_t>(total_));
            if (now_ % kReadMs == 0)
                readings.push_back({now_, estimate.BytesPerSecond(), estimate.SecondsLeft(), TrueLeft()});
        }
    }
    // Time passes with nothing written and no reading taken.
    void Idle(uint64_t ms) { now_ += ms; }
    uint64_t Now() const { return now_; }

    RunEstimate estimate;
    std::vector<Reading> readings;

private:
    // The rest at the rate of the run's last stretch, which the tests hold steady at the end.
    double TrueLeft() const {
        double left = total_ - done_;
        double rate = rate_(now_ + 60000);
        return rate > 0 ? left / rate : -1;
    }

    double total_;
    double done_ = 0;
    uint64_t now_ = 0;
    std::function<double(uint64_t)> rate_;
};

const Reading& At(const FedRun& run, uint64_t ms) {
    for (const Reading& reading : run.readings)
        if (reading.ms == ms)
            return reading;
    ADD_FAILURE() << "no reading at " << ms;
    return run.readings.front();
}

TEST(RunEstimateTest, NothingIsShownBeforeTheRunHasGoneOnForTwoSeconds) {
    FedRun run(10 * kGB, [](uint64_t) { return 100 * kMB; });
    run.To(10000);
    for (const Reading& reading : run.readings) {
        EXPECT_EQ(reading.rate.has_value(), reading.ms >= RunEstimate::kSteadyAfterMs) << reading.ms;
        EXPECT_EQ(reading.left.has_value(), reading.ms >= RunEstimate::kSteadyAfterMs) << reading.ms;
    }
}

TEST(RunEstimateTest, ASteadyRateIsToldExactlyAndTheTimeLeftCountsDownWithTheClock) {
    FedRun run(10 * kGB, [](uint64_t) { return 100 * kMB; });
    run.To(60000);
    std::optional<double> before;
    for (const Reading& reading : run.readings) {
        if (!reading.left)
            continue;
        EXPECT_NEAR(*reading.rate, 100 * kMB, 100 * kMB * 0.01) << reading.ms;
        EXPECT_NEAR(*reading.left, reading.trueLeft, reading.trueLeft * 0.02) << reading.ms;
        if (before) {
            EXPECT_NEAR(*before - *reading.left, 0.5, 0.05) << reading.ms;
        }
        before = reading.left;
    }
}

// A stall of five seconds: while nothing is written the time left grows, smoothly; once writing goes on again it
// comes back to the truth.
TEST(RunEstimateTest, AStallMakesTheTimeLeftGrowSmoothlyAndItComesBackAfterwards) {
    FedRun run(10 * kGB, [](uint64_t ms) { return ms > 20000 && ms <= 25000 ? 0.0 : 100 * kMB; });
    run.To(60000);
    double atStallStart = *At(run, 20000).left;
    for (uint64_t ms = 20500; ms <= 25000; ms += kReadMs) {
        const double before = *At(run, ms - kReadMs).left, now = *At(run, ms).left;
        EXPECT_GE(now, before) << "counts down while nothing is written, at " << ms;
        EXPECT_LE(now, before * 1.25) << "jumps at " << ms;
    }
    EXPECT_GT(*At(run, 25000).left, atStallStart + 5);
    EXPECT_NEAR(*At(run, 45000).left, At(run, 45000).trueLeft, At(run, 45000).trueLeft * 0.10);
    EXPECT_NEAR(*At(run, 55000).left, At(run, 55000).trueLeft, At(run, 55000).trueLeft * 0.05);
}

// A minute's pause tells nothing about the speed: afterwards rate and time left are what they were.
TEST(RunEstimateTest, PausedTimeIsLeftOut) {
    FedRun run(10 * kGB, [](uint64_t) { return 100 * kMB; });
    run.To(10000);
    const double rate = *run.estimate.BytesPerSecond(), left = *run.estimate.SecondsLeft();
    run.estimate.Pause(run.Now());
    EXPECT_FALSE(run.estimate.SecondsLeft().has_value()) << "no time left is told while paused";
    run.Idle(60000);
    run.estimate.Resume(run.Now());
    run.To(run.Now() + 1000);
    EXPECT_NEAR(*run.estimate.BytesPerSecond(), rate, rate * 0.01);
    EXPECT_NEAR(*run.estimate.SecondsLeft(), left - 1, 0.1);
}

// Blocks written while a pause is on its way (the worker finishes the block it is on) count no time.
TEST(RunEstimateTest, BytesWrittenWhilePausedDoNotMakeABurst) {
    RunEstimate estimate;
    estimate.Start(0, 0);
    int64_t done = 0;
    for (uint64_t ms = 50; ms <= 5000; ms += 50)
        estimate.Sample(ms, done += 5 * 1024 * 1024, 100 * static_cast<int64_t>(kGB));
    estimate.Pause(5000);
    estimate.Sample(5010, done += 5 * 1024 * 1024, 100 * static_cast<int64_t>(kGB));
    estimate.Resume(65000);
    estimate.Sample(65050, done += 5 * 1024 * 1024, 100 * static_cast<int64_t>(kGB));
    EXPECT_NEAR(*estimate.BytesPerSecond(), 100 * kMB, 100 * kMB * 0.01);
}

// The system's write cache takes the first seconds at memory speed, then the disk sets the pace: the time left
// rises to the truth once, without overshooting it or swinging back and forth, and settles there.
TEST(RunEstimateTest, ABurstWhileTheWriteCacheFillsSettlesWithoutSwinging) {
    FedRun run(30 * kGB, [](uint64_t ms) { return ms <= 3000 ? 1000 * kMB : 100 * kMB; });
    run.To(90000);
    int turns = 0, direction = 0;
    std::optional<double> before;
    for (const Reading& reading : run.readings) {
        if (!reading.left)
            continue;
        EXPECT_LE(*reading.left, reading.trueLeft * 1.03) << "overshoots at " << reading.ms;
        if (before) {
            // Beyond the half second the clock took off.
            const double change = *reading.left - (*before - 0.5);
            const int now = change > 0.05 ? 1 : change < -0.05 ? -1 : 0;
            if (now != 0 && direction != 0 && now != direction)
                ++turns;
            if (now != 0)
                direction = now;
        }
        before = reading.left;
    }
    EXPECT_LE(turns, 1) << "the time left swings back and forth";
    EXPECT_NEAR(*At(run, 30000).left, At(run, 30000).trueLeft, At(run, 30000).trueLeft * 0.10);
    EXPECT_NEAR(*At(run, 60000).left, At(run, 60000).trueLeft, At(run, 60000).trueLeft * 0.02);
    EXPECT_NEAR(*At(run, 30000).rate, 100 * kMB, 100 * kMB * 0.01);
}

// A disk's pace varies from block to block; the time left read twice a second does not.
TEST(RunEstimateTest, AJitteryRateGivesASteadyTimeLeft) {
    uint32_t seed = 12345;
    FedRun run(20 * kGB, [&seed](uint64_t ms) {
        if (ms > 1000000)
            return 100 * kMB; // the rate ahead, for the truth
        seed = seed * 1664525u + 1013904223u;
        return (50 + static_cast<double>(seed >> 24) * 100 / 255) * kMB;
    });
    run.To(60000);
    std::optional<double> before;
    for (const Reading& reading : run.readings) {
        if (reading.ms < 10000 || !reading.left)
            continue;
        if (before) {
            EXPECT_LE(std::fabs(*reading.left - (*before - 0.5)), *before * 0.02) << reading.ms;
        }
        before = reading.left;
    }
}

TEST(RunEstimateTest, ARunThatStopsWritingForLongTellsNoTimeLeft) {
    FedRun run(10 * kGB, [](uint64_t ms) { return ms <= 5000 ? 100 * kMB : 0.0; });
    run.To(120000);
    EXPECT_FALSE(run.estimate.SecondsLeft().has_value());
}

struct SizeCase {
    double bytes;
    const char* text;
};

TEST(RunStatusTextTest, SizesInTheLargestUnitBelowAThousand) {
    const SizeCase cases[] = {
        {0, "0 bytes"},
        {999, "999 bytes"},
        {1000, "1,0 KB"},
        {1536, "1,5 KB"},
        {99.94 * kMB, "99,9 MB"},
        {99.96 * kMB, "100 MB"},
        {180 * kMB, "180 MB"},
        {999.4 * kMB, "999 MB"},
        {999.6 * kMB, "1,0 GB"},
        {1.2 * kGB, "1,2 GB"},
        {4.7 * kGB, "4,7 GB"},
        {4.7 * 1024 * kGB, "4,7 TB"},
        {5000 * 1024 * kGB, "5000 TB"},
    };
    for (const SizeCase& c : cases)
        EXPECT_EQ(ByteSizeText(c.bytes, ','), c.text) << c.bytes;
    EXPECT_EQ(ByteSizeText(1.2 * kGB, '.'), "1.2 GB");
}

TEST(RunStatusTextTest, TimeLeftInSecondsMinutesAndHours) {
    const std::pair<double, const char*> cases[] = {
        {0, "quedan 5 s"},       {0.2, "quedan 5 s"},    {5, "quedan 5 s"},    {5.1, "quedan 10 s"},
        {44, "quedan 45 s"},     {55.5, "quedan 1 min"}, {60, "quedan 1 min"}, {61, "quedan 2 min"},
        {3540, "quedan 59 min"}, {3599, "quedan 1 h"},   {3600, "quedan 1 h"}, {3661, "quedan 1 h 2 min"},
        {7200, "quedan 2 h"},    {90000, "quedan 25 h"},
    };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(TimeLeftText(seconds), text) << seconds;
}

TEST(RunStatusTextTest, TheWholeLineAndItsShorterFormsBeforeTheRateIsKnown) {
    RunStanding standing{2, 5, static_cast<int64_t>(1.2 * kGB), static_cast<int64_t>(4.7 * kGB), 180 * kMB, 100};
    EXPECT_EQ(RunStatusText(standing, ','), "Archivo 2 de 5 · 1,2 GB de 4,7 GB · 180 MB/s · quedan 2 min");
    standing.secondsLeft.reset();
    EXPECT_EQ(RunStatusText(standing, ','), "Archivo 2 de 5 · 1,2 GB de 4,7 GB · 180 MB/s");
    standing.bytesPerSecond.reset();
    EXPECT_EQ(RunStatusText(standing, '.'), "Archivo 2 de 5 · 1.2 GB de 4.7 GB");
}

TEST(RunStatusTextTest, PercentForTheTitle) {
    EXPECT_EQ(RunTitlePrefix(37), "37 % · ");
    EXPECT_EQ(RunPercent(0, 0), 0);
    EXPECT_EQ(RunPercent(37, 100), 37);
    EXPECT_EQ(RunPercent(999, 1000), 99);
    EXPECT_EQ(RunPercent(1000, 1000), 99) << "100 % only once the run has ended, when the title loses it";
    EXPECT_EQ(RunPercent(int64_t{3} << 40, int64_t{4} << 40), 75);
}

} // namespace
