// The split worker: one thread per run that cuts every file of the batch list into numbered parts.
#pragma once

#include "splitter/Thread/HashThread.h"
#include "splitter/Thread/RestorerEmission.h"
#include "splitter/Thread/SplitPrompts.h"
#include "splitter/Thread/SplitReport.h"
#include "splitter/Thread/SplitRows.h"
#include "winui/ProgressBar.h"
#include "winui/Thread.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace winui {
class ListView;
class UiDispatcher;
} // namespace winui

class TThreadFragmo;

// Runs once on the UI thread when the run has ended, however it ended; sender.Report() tells how.
// The worker frees itself when the handler returns.
using SplitEndHandler = std::function<void(TThreadFragmo& sender)>;

// The step after an entry's last part: writes the restorer, or returns the failure that ends the run.
using RestorerStep = std::function<std::optional<SplitFailure>(const std::string& folder, const std::string& fileName,
                                                               int partCount, const FileCheck& check)>;

// Where the worker stands when it passes a check point or has written a part or a block of one; for tests and
// diagnostics.
struct SplitProbe {
    enum class Point {
        RowStart,  // the check point before a row's prompt
        PartStart, // the check point before a part's file is created
        BlockDone, // a block of the part is written (bytes: the part's bytes so far); the check point follows
        PartDone,  // the part is complete and closed
    };
    Point point;
    int row;
    int part;
    int64_t bytes = 0;
};

struct SplitWorkerOptions {
    SplitPrompts* prompts = nullptr;              // not owned; nullptr: the real folder browser and question box
    RestorerStep emitRestorer;                    // empty: EmitRestorer
    RestorerStep writeSidecars;                   // after the restorer; empty: WriteSidecars
    winui::UiDispatcher* ui = nullptr;            // nullptr: UiDispatcher::Main()
    std::function<void(const SplitProbe&)> probe; // called on the worker thread, before each check point's test
    // Called on the worker thread once an entry is over, with the run's report as it stands then: the entry is
    // its last, and a failure that ended the run on it is already recorded. Empty: nothing is called.
    std::function<void(const SplitReport& report)> entryDone;
    winui::Thread::Starter startThread; // empty: a real thread; tests make it fail
    bool stopAsked = false;             // a stop came before the worker existed: it ends at its first check point
    // The whole run's standing (entry, entries, bytes written of all the entries' bytes), handed to the UI thread
    // with the bar's progress; empty: not shown.
    winui::ProgressFeed::JobShow standing;
};

class TThreadFragmo : public winui::Thread {
public:
    // Bytes moved by one read and one write. A pause or a stop is seen between blocks, so a block must take a
    // small fraction of a second even on slow media.
    static constexpr DWORD kCopyBlockSize = 1024 * 1024;

    // The main window's batch list, read by message from the worker's thread.
    TThreadFragmo(winui::ListView& listView, winui::ProgressBar& progressBar, SplitWorkerOptions options);
    // Any other source of rows; it must outlive the worker.
    TThreadFragmo(SplitRows& rows, winui::ProgressBar& progressBar, SplitWorkerOptions options);
    ~TThreadFragmo() override;

    // One run over the batch list.
    void SplitAll();

    // What the run did; complete once the termination handler runs.
    const SplitReport& Report() const { return FReport; }

    // True while the worker waits for the answer to one of its prompts; readable from any thread. No part and no
    // source is open then, so the program may end without waiting for the worker, which the prompt it waits
    // for would keep from ending.
    bool Prompting() const { return FPrompting.load(); }

protected:
    void Execute() override;
    void OnStartFailed(DWORD error) override;

private:
    enum class CopyEnd { Done, Stopped, Failed };
    // Where a step of an entry leaves the run: on with the entry, on with the next row, or ended.
    enum class Flow { Next, NextRow, EndRun };
    struct EntryWork; // what the steps of one entry hand on to each other

    void Setup(); // what both constructors do once the rows are known
    bool CheckPointAt(SplitProbe::Point point, int row, int part, int64_t bytes = 0);
    bool SplitEntry(int row, EntryReport& entry);
    Flow ChooseDestination(EntryWork& work, EntryReport& entry);
    Flow OpenSource(EntryWork& work, EntryReport& entry);
    bool CutParts(EntryWork& work, EntryReport& entry);
    bool SealEntry(EntryWork& work, EntryReport& entry);
    CopyEnd CopyPart(HANDLE source, HANDLE part, const std::string& partPath, const std::string& sourcePath, int row,
                     int n, int64_t length, uint32_t& crc);
    char* NextBlock();
    bool Fail(SplitOperation operation, const std::string& path, DWORD error);
    CopyEnd Failed(SplitOperation operation, const std::string& path, DWORD error);

    winui::ProgressBar* FProgressBar;
    std::unique_ptr<SplitRows> FListViewRows; // the batch list's, when the worker was given the list
    SplitRows* FRows;
    SplitWorkerOptions FOptions;
    std::unique_ptr<UiSplitPrompts> FUiPrompts;
    std::unique_ptr<winui::ProgressFeed> FProgress;
    std::vector<int64_t> FListedSizes; // each row's size as the list gives it, read at the run's start
    std::unique_ptr<char[]> FBuffer;   // two copy blocks, taken once per run: one is read while the other is hashed
    int FNextBlock = 0;                // the block of FBuffer that the next read fills
    std::unique_ptr<HashThread> FHash; // the SHA-256 of the entry being cut; ended before FBuffer goes
    SplitReport FReport;
    std::atomic<bool> FPrompting{false};
};

// Starts a worker over listView, driving progressBar, with onTerminate as its termination handler; call on the
// UI thread. Returns the worker, which takes pause, resume and stop requests until the handler has run and must
// not be used afterwards. When the thread cannot start the handler still runs once: later, from the message
// loop, with the worker returned as usual; or, when not even that can be arranged, before this returns, which
// then returns nullptr.
TThreadFragmo* StartSplitWorker(winui::ListView& listView, winui::ProgressBar& progressBar, SplitEndHandler onTerminate,
                                SplitWorkerOptions options = {});
// The same over rows of another source, which must outlive the worker.
TThreadFragmo* StartSplitWorker(SplitRows& rows, winui::ProgressBar& progressBar, SplitEndHandler onTerminate,
                                SplitWorkerOptions options = {});
