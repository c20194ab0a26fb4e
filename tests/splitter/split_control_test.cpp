// Pause, resume and stop reach the worker at its check points only: the start of a row and of a part.
#include <gtest/gtest.h>

#include "held_file.h"
#include "split_fixture.h"

namespace {

using split_test::Gate;
using split_test::PartsMatch;
using split_test::SplitFixture;
using test_support::Exists;
using test_support::Pattern;
using test_support::PumpUntil;
using test_support::TempDir;
using test_support::WriteBytes;

// Two sources in one temporary folder, a of 5000 bytes and b of 3000, plus an empty output folder;
// the constructor writes both before any run starts.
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
    // In parts of 1000 bytes a is cut into parts 0 to 4 and b into parts 0 to 2; both prompts
    // return the same output folder, one per row in order.
    fx.AddEntry(files.source / "a", 1000);
    fx.AddEntry(files.source / "b", 1000);
    fx.prompts.folders = {files.out.path(), files.out.path()};
    SplitWorkerOptions options = fx.Options();
    // The worker calls the probe at each check point. Only the one matching point, row and part
    // arrives at the gate, which holds the worker there until the test opens it. The gate is
    // captured by reference, so it must outlive the run.
    options.probe = [&gate, point, row, part](const SplitProbe& probe) {
        if (probe.point == point && probe.row == row && probe.part == part)
            gate.Arrive();
    };
    TThreadFragmo* worker = fx.Start(std::move(options));
    // EXPECT rather than ASSERT, because gtest's fatal assertions can only return from functions
    // that return void.
    EXPECT_TRUE(PumpUntil([&] { return gate.Reached(); }));
    return worker;
}

TEST(SplitControl, PauseHoldsTheWorkerBeforeThePartAndResumeFinishesTheRun) {
    SplitFixture fx;
    Files files;
    Gate gate;
    // Held at the start of part 2 of a, so parts 0 and 1 are written, and the pause is requested
    // while the worker is still inside the probe.
    TThreadFragmo* worker = StartGated(fx, files, gate, SplitProbe::Point::PartStart, 0, 2);
    worker->RequestPause();
    // Opening the gate after the request lets the worker see the pause at the same check point it
    // was held at, before it creates a.2.
    gate.Open();
    ASSERT_TRUE(PumpUntil([&] { return worker->Waiting(); }));
    EXPECT_TRUE(Exists(files.out / "a.1"));
    EXPECT_FALSE(Exists(files.out / "a.2")) << "the paused part is not begun";
    // The progress of the parts before the pause has reached the bar while the worker waits.
    EXPECT_TRUE(PumpUntil([&] { return fx.bar.Position() == 2000; }));
    // A paused run has not ended, so the termination handler has not run; it runs once, only after
    // the resume lets the run finish.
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
    // The stop is requested while the worker is held at the start of part 2 of a. So it is met
    // there: parts 0 and 1 stay, a gets no restorer, and b is never begun.
    TThreadFragmo* worker = StartGated(fx, files, gate, SplitProbe::Point::PartStart, 0, 2);
    worker->Terminate();
    gate.Open();
    ASSERT_TRUE(fx.WaitForEnd());
    EXPECT_EQ(fx.handlerRuns, 1);
    EXPECT_EQ(fx.report.end, SplitEnd::Stopped);
    // One entry only: row b never started, so it has none, and its prompt never showed.
    ASSERT_EQ(fx.report.entries.size(), 1u);
    EXPECT_EQ(fx.report.entries[0].outcome, EntryOutcome::Stopped);
    // partCount counts the whole parts written before the stop: 0 and 1.
    EXPECT_EQ(fx.report.entries[0].partCount, 2);
    EXPECT_TRUE(PartsMatch(files.out / "a", files.a, 1000, 2)) << "the parts written stay";
    EXPECT_TRUE(fx.Restorers().empty());
    EXPECT_EQ(fx.prompts.captions.size(), 1u);
}

TEST(SplitControl, StopWhilePausedEndsAtOnce) {
    SplitFixture fx;
    Files files;
    Gate gate;
    // Held at the start of part 1 this time, so only a.0 is on disk when the pause takes hold.
    TThreadFragmo* worker = StartGated(fx, files, gate, SplitProbe::Point::PartStart, 0, 1);
    worker->RequestPause();
    gate.Open();
    ASSERT_TRUE(PumpUntil([&] { return worker->Waiting(); }));
    worker->Terminate();
    // A second stop request on a stopping worker must change nothing: the handler still runs once
    // and the run still ends as Stopped.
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
    // Held at the start of row 1, b. By then a is fully split and its restorer emitted, but b's
    // folder prompt has not been shown.
    TThreadFragmo* worker = StartGated(fx, files, gate, SplitProbe::Point::RowStart, 1, 0);
    worker->RequestPause();
    gate.Open();
    ASSERT_TRUE(PumpUntil([&] { return worker->Waiting(); }));
    EXPECT_EQ(fx.prompts.captions.size(), 1u) << "the second row's prompt waits for the resume";
    // The one restorer is a's, emitted when its row finished before the pause.
    EXPECT_EQ(fx.Restorers().size(), 1u);
    worker->RequestResume();
    ASSERT_TRUE(fx.WaitForEnd());
    EXPECT_EQ(fx.report.end, SplitEnd::Completed);
    // After the resume b is prompted for, which makes the second caption.
    EXPECT_EQ(fx.prompts.captions.size(), 2u);
}

TEST(SplitControl, AStopDuringTheLastPartOfARowStillLeavesThatRowsRestorer) {
    SplitFixture fx;
    Files files;
    Gate gate;
    // Held after part 4, the last of a, is done, so the stop is only seen after a is whole. a
    // keeps its restorer with all 5 parts, and b.0 never appears.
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

// Inside a part: a pause or a stop is seen between the blocks of a part, not only at its start.
namespace {

// The worker's copy block, the unit in which the probe reports BlockDone.
constexpr int64_t kBlock = TThreadFragmo::kCopyBlockSize;

// A run over one file of 7 blocks cut into parts of 3 blocks (3, 3 and 1), held at the gate once the first block
// of part 1 is written.
struct InsidePart {
    SplitFixture fx;
    TempDir source, out;
    // 7 blocks cut into parts of 3 blocks: parts 0 and 1 hold 3 blocks each and part 2 holds the
    // last one.
    std::vector<char> bytes = Pattern(static_cast<size_t>(7 * kBlock), 31);
    Gate gate;
    TThreadFragmo* worker = nullptr;

    InsidePart() {
        WriteBytes(source / "grande.bin", bytes);
        fx.AddEntry(source / "grande.bin", static_cast<double>(3 * kBlock));
        fx.prompts.folders = {out.path()};
        SplitWorkerOptions options = fx.Options();
        // probe.bytes is compared with one block, so the gate holds the worker just after the
        // first block of part 1 is written. The lambda captures this, so an InsidePart must stay
        // in place while its worker runs.
        options.probe = [this](const SplitProbe& probe) {
            if (probe.point == SplitProbe::Point::BlockDone && probe.part == 1 && probe.bytes == kBlock)
                gate.Arrive();
        };
        worker = fx.Start(std::move(options));
        // The wait happens in the constructor, so every test receives the worker already held at
        // that block.
        EXPECT_TRUE(PumpUntil([&] { return gate.Reached(); }));
    }
    // The full path of part n: the source's name with ".n" added, in the output folder.
    std::string Part(int n) const { return out / ("grande.bin." + std::to_string(n)); }
};

TEST(SplitControl, APauseInsideAPartHoldsItThereAndResumeFinishesThatSamePart) {
    InsidePart run;
    run.worker->RequestPause();
    run.gate.Open();
    // The wait ends with the worker held at a block check point inside part 1, not at a part
    // start.
    ASSERT_TRUE(PumpUntil([&] { return run.worker->Waiting(); }));
    // Held in the middle of part 1: its first block is written, the rest and part 2 are not.
    WIN32_FILE_ATTRIBUTE_DATA data{};
    ASSERT_TRUE(GetFileAttributesExW(winui::SystemPath(run.Part(1)).c_str(), GetFileExInfoStandard, &data));
    // Only the low half of the size is read; part 1 must hold exactly one block on disk.
    EXPECT_EQ(data.nFileSizeLow, static_cast<DWORD>(kBlock));
    EXPECT_FALSE(Exists(run.Part(2)));
    // The bar shows where the worker stands while it waits.
    EXPECT_TRUE(PumpUntil([&] { return run.fx.bar.Position() == 4 * kBlock; }));
    run.worker->RequestResume();
    ASSERT_TRUE(run.fx.WaitForEnd());
    EXPECT_EQ(run.fx.report.end, SplitEnd::Completed);
    // The resume continues the same part file, so all three parts still match: 3, 3 and 1 blocks.
    EXPECT_TRUE(PartsMatch(run.out / "grande.bin", run.bytes, static_cast<int>(3 * kBlock), 3));
    ASSERT_EQ(run.fx.Restorers().size(), 1u);
    EXPECT_EQ(run.fx.Restorers()[0].partCount, 3);
}

TEST(SplitControl, AStopInsideAPartRemovesThatPartAndKeepsTheWholeOnes) {
    // The stop is tried once from a running worker and once from a paused one, and both must end
    // the same way.
    for (bool paused : {false, true}) {
        SCOPED_TRACE(paused ? "stopped while paused there" : "stopped while running");
        InsidePart run;
        if (paused) {
            run.worker->RequestPause();
            run.gate.Open();
            ASSERT_TRUE(PumpUntil([&] { return run.worker->Waiting(); }));
            run.worker->Terminate();
        } else {
            // Here the stop is requested before the gate opens, so the worker sees it at the block
            // check point after the probe.
            run.worker->Terminate();
            run.gate.Open();
        }
        ASSERT_TRUE(run.fx.WaitForEnd());
        EXPECT_EQ(run.fx.handlerRuns, 1);
        EXPECT_EQ(run.fx.report.end, SplitEnd::Stopped);
        ASSERT_EQ(run.fx.report.entries.size(), 1u);
        const EntryReport& entry = run.fx.report.entries[0];
        EXPECT_EQ(entry.outcome, EntryOutcome::Stopped);
        // Part 0 is the only whole part. Part 1 was begun but not finished, so it is named in
        // incompletePart, and incompleteLeft false says it was removed.
        EXPECT_EQ(entry.partCount, 1);
        EXPECT_EQ(entry.incompletePart, run.Part(1));
        EXPECT_FALSE(entry.incompleteLeft);
        EXPECT_TRUE(PartsMatch(run.out / "grande.bin", run.bytes, static_cast<int>(3 * kBlock), 1))
            << "only the whole part stays";
        EXPECT_TRUE(run.fx.Restorers().empty());
    }
}

TEST(SplitControl, AnIncompletePartThatCannotBeRemovedIsReported) {
    InsidePart run;
    // Another program has the part open and does not let it be deleted.
    test_support::HeldFile holder(run.Part(1), FILE_SHARE_READ | FILE_SHARE_WRITE);
    ASSERT_TRUE(holder.Held());
    run.worker->Terminate();
    run.gate.Open();
    // The wait's result is kept and the file released before it is checked, so the hold ends
    // before any assertion can leave the test.
    bool ended = run.fx.WaitForEnd();
    holder.Release();
    ASSERT_TRUE(ended);
    EXPECT_EQ(run.fx.report.end, SplitEnd::Stopped);
    ASSERT_EQ(run.fx.report.entries.size(), 1u);
    EXPECT_EQ(run.fx.report.entries[0].incompletePart, run.Part(1));
    EXPECT_TRUE(run.fx.report.entries[0].incompleteLeft);
    EXPECT_TRUE(Exists(run.Part(1)));
}

} // namespace
