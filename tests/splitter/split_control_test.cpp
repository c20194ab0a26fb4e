// Pause, resume and stop reach the worker at its check points only: the start of a row and of a part.
#include <gtest/gtest.h>

#include "split_fixture.h"

namespace {

using split_test::PartsMatch;
using split_test::SplitFixture;
using test_support::Exists;
using test_support::Pattern;
using test_support::PumpUntil;
using test_support::TempDir;
using test_support::WriteBytes;

// Holds the worker at one place until the test lets it go, so requests land exactly there.
class Gate {
public:
    Gate() : reached_(CreateEventA(nullptr, TRUE, FALSE, nullptr)), go_(CreateEventA(nullptr, TRUE, FALSE, nullptr)) {}
    ~Gate() {
        SetEvent(go_);
        CloseHandle(reached_);
        CloseHandle(go_);
    }
    Gate(const Gate&) = delete;
    Gate& operator=(const Gate&) = delete;

    void Arrive() {
        SetEvent(reached_);
        WaitForSingleObject(go_, 30000);
    }
    bool Reached() { return WaitForSingleObject(reached_, 0) == WAIT_OBJECT_0; }
    void Open() { SetEvent(go_); }

private:
    HANDLE reached_;
    HANDLE go_;
};

struct Files {
    TempDir source, out;
    std::vector<char> a = Pattern(5000, 21);
    std::vector<char> b = Pattern(3000, 22);
    Files() {
        WriteBytes(source / "a", a);
        WriteBytes(source / "b", b);
    }
};

// Starts a run over a (5 parts) and b (3 parts) that stops at the gate when the probe says so.
TThreadFragmo* StartGated(SplitFixture& fx, Files& files, Gate& gate, SplitProbe::Point point, int row, int part) {
    fx.AddEntry(files.source / "a", 1000);
    fx.AddEntry(files.source / "b", 1000);
    fx.prompts.folders = {files.out.path(), files.out.path()};
    SplitWorkerOptions options = fx.Options();
    options.probe = [&gate, point, row, part](const SplitProbe& probe) {
        if (probe.point == point && probe.row == row && probe.part == part)
            gate.Arrive();
    };
    TThreadFragmo* worker = fx.Start(std::move(options));
    EXPECT_TRUE(PumpUntil([&] { return gate.Reached(); }));
    return worker;
}

TEST(SplitControl, PauseHoldsTheWorkerBeforeThePartAndResumeFinishesTheRun) {
    SplitFixture fx;
    Files files;
    Gate gate;
    TThreadFragmo* worker = StartGated(fx, files, gate, SplitProbe::Point::PartStart, 0, 2);
    worker->RequestPause();
    gate.Open();
    ASSERT_TRUE(PumpUntil([&] { return worker->Waiting(); }));
    EXPECT_TRUE(Exists(files.out / "a.1"));
    EXPECT_FALSE(Exists(files.out / "a.2")) << "the paused part is not begun";
    // The progress of the parts before the pause has reached the bar while the worker waits.
    EXPECT_TRUE(PumpUntil([&] { return fx.bar.Position() == 2000; }));
    EXPECT_EQ(fx.handlerRuns, 0);
    worker->RequestResume();
    ASSERT_TRUE(fx.WaitForEnd());
    EXPECT_EQ(fx.handlerRuns, 1);
    EXPECT_EQ(fx.report.end, SplitEnd::Completed);
    EXPECT_TRUE(PartsMatch(files.out / "a", files.a, 1000, 5));
    EXPECT_TRUE(PartsMatch(files.out / "b", files.b, 1000, 3));
}

TEST(SplitControl, StopAtAPartEndsTheRunWithoutThatRowsRestorerOrTheRowsAfter) {
    SplitFixture fx;
    Files files;
    Gate gate;
    TThreadFragmo* worker = StartGated(fx, files, gate, SplitProbe::Point::PartStart, 0, 2);
    worker->Terminate();
    gate.Open();
    ASSERT_TRUE(fx.WaitForEnd());
    EXPECT_EQ(fx.handlerRuns, 1);
    EXPECT_EQ(fx.report.end, SplitEnd::Stopped);
    ASSERT_EQ(fx.report.entries.size(), 1u);
    EXPECT_EQ(fx.report.entries[0].outcome, EntryOutcome::Stopped);
    EXPECT_EQ(fx.report.entries[0].partCount, 2);
    EXPECT_TRUE(PartsMatch(files.out / "a", files.a, 1000, 2)) << "the parts written stay";
    EXPECT_TRUE(fx.Restorers().empty());
    EXPECT_EQ(fx.prompts.captions.size(), 1u);
}

TEST(SplitControl, StopWhilePausedEndsAtOnce) {
    SplitFixture fx;
    Files files;
    Gate gate;
    TThreadFragmo* worker = StartGated(fx, files, gate, SplitProbe::Point::PartStart, 0, 1);
    worker->RequestPause();
    gate.Open();
    ASSERT_TRUE(PumpUntil([&] { return worker->Waiting(); }));
    worker->Terminate();
    worker->Terminate();
    ASSERT_TRUE(fx.WaitForEnd());
    EXPECT_EQ(fx.handlerRuns, 1);
    EXPECT_EQ(fx.report.end, SplitEnd::Stopped);
    EXPECT_TRUE(PartsMatch(files.out / "a", files.a, 1000, 1));
}

TEST(SplitControl, PauseAtARowStartComesBeforeItsPrompt) {
    SplitFixture fx;
    Files files;
    Gate gate;
    TThreadFragmo* worker = StartGated(fx, files, gate, SplitProbe::Point::RowStart, 1, 0);
    worker->RequestPause();
    gate.Open();
    ASSERT_TRUE(PumpUntil([&] { return worker->Waiting(); }));
    EXPECT_EQ(fx.prompts.captions.size(), 1u) << "the second row's prompt waits for the resume";
    EXPECT_EQ(fx.Restorers().size(), 1u);
    worker->RequestResume();
    ASSERT_TRUE(fx.WaitForEnd());
    EXPECT_EQ(fx.report.end, SplitEnd::Completed);
    EXPECT_EQ(fx.prompts.captions.size(), 2u);
}

TEST(SplitControl, AStopDuringTheLastPartOfARowStillLeavesThatRowsRestorer) {
    SplitFixture fx;
    Files files;
    Gate gate;
    TThreadFragmo* worker = StartGated(fx, files, gate, SplitProbe::Point::PartDone, 0, 4);
    worker->Terminate();
    gate.Open();
    ASSERT_TRUE(fx.WaitForEnd());
    EXPECT_EQ(fx.handlerRuns, 1);
    EXPECT_EQ(fx.report.end, SplitEnd::Stopped);
    ASSERT_EQ(fx.Restorers().size(), 1u);
    EXPECT_EQ(fx.Restorers()[0].partCount, 5);
    EXPECT_TRUE(PartsMatch(files.out / "a", files.a, 1000, 5));
    EXPECT_EQ(fx.prompts.captions.size(), 1u);
    EXPECT_FALSE(Exists(files.out / "b.0"));
}

} // namespace
