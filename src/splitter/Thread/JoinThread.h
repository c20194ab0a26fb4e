// The join worker of the "Unir" page: one thread per join that runs the join engine, drives the progress dialog's
// bar and the standing shown outside it, and obeys its pause, resume and stop requests inside a part too.
#pragma once

#include "splitter/Thread/JoinFiles.h"
#include "splitter/Thread/JoinSet.h"
#include "winui/ProgressBar.h"
#include "winui/Thread.h"

#include <functional>
#include <memory>
#include <string>

namespace winui {
class UiDispatcher;
} // namespace winui

class TJoinThread;

// Runs once on the UI thread when the join has ended, however it ended; sender.Result() tells how. The worker
// frees itself when the handler returns.
using JoinEndHandler = std::function<void(TJoinThread& sender)>;

struct JoinWorkerOptions {
    winui::UiDispatcher* ui = nullptr;     // nullptr: UiDispatcher::Main()
    JoinProgress probe;                    // called on the worker thread after each block, before its check point
    winui::ProgressFeed::JobShow standing; // where the join stands, on the UI thread, as the bar's feed hands it
    winui::Thread::Starter startThread;    // empty: a real thread
    bool stopAsked = false;                // a stop came before the worker existed: it ends at its first check point
};

class TJoinThread : public winui::Thread {
public:
    TJoinThread(JoinSet set, std::string destination, winui::ProgressBar& progressBar, JoinWorkerOptions options);
    ~TJoinThread() override;

    // How the join ended; complete once the termination handler runs.
    const JoinResult& Result() const { return FResult; }

protected:
    void Execute() override;
    void OnStartFailed(DWORD error) override;

private:
    // The engine's control: a pause or a stop of this thread, seen at the engine's check points.
    class Control : public JoinControl {
    public:
        explicit Control(TJoinThread& owner) : owner_(owner) {}
        bool CheckPoint() override;

    private:
        TJoinThread& owner_;
    };
    bool WaitAtCheckPoint();

    JoinSet FSet;
    std::string FDestination;
    JoinWorkerOptions FOptions;
    std::unique_ptr<winui::ProgressFeed> FProgress;
    uint64_t FFed = 0; // the bytes the feed has been given
    JoinResult FResult;
};

// Starts a join worker driving progressBar, with onTerminate as its termination handler; call on the UI thread.
// Returns the worker, which takes pause, resume and stop requests until the handler has run; nullptr when it
// could not even be started and its handler has already run.
TJoinThread* StartJoinWorker(JoinSet set, std::string destination, winui::ProgressBar& progressBar,
                             JoinEndHandler onTerminate, JoinWorkerOptions options = {});
