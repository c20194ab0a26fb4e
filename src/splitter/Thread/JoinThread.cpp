#include "splitter/Thread/JoinThread.h"

#include "winui/ProgressBar.h"
#include "winui/UiDispatcher.h"

namespace {

winui::UiDispatcher& DispatcherOf(const JoinWorkerOptions& options) {
    return options.ui ? *options.ui : winui::UiDispatcher::Main();
}

} // namespace

TJoinThread::TJoinThread(JoinSet set, std::string destination, winui::ProgressBar& progressBar,
                         JoinWorkerOptions options)
    : winui::Thread(DispatcherOf(options)), FSet(std::move(set)), FDestination(std::move(destination)),
      FOptions(std::move(options)) {
    if (FOptions.startThread)
        SetStarter(FOptions.startThread);
    if (FOptions.stopAsked)
        Terminate();
    FProgress = std::make_unique<winui::ProgressFeed>(progressBar, Ui(), winui::ProgressFeed::kDefaultIntervalMs,
                                                      FOptions.standing);
    FResult.target = FDestination;
}

TJoinThread::~TJoinThread() = default;

bool TJoinThread::Control::CheckPoint() {
    return owner_.WaitAtCheckPoint();
}

bool TJoinThread::WaitAtCheckPoint() {
    // A paused worker may wait long: the bar shows where it stands first.
    if (PauseRequested())
        FProgress->Flush();
    return winui::Thread::CheckPoint();
}

void TJoinThread::Execute() {
    // Whatever escapes the engine (a failed allocation of a text) ends the join as a failure, never silently.
    try {
        Control control(*this);
        // One file is made: the standing counts bytes and no files. It is set before the bar, so that even the
        // first hand-off tells the total.
        FProgress->SetJob(0, static_cast<int64_t>(FSet.totalSize));
        FProgress->SetPosition(0);
        FProgress->SetMaximum(static_cast<int64_t>(FSet.totalSize));
        FResult = JoinFiles(FSet, FDestination, control, [this](uint64_t done, uint64_t total) {
            // The engine tells the bytes written so far; the feed takes steps, which it hands on at its own pace.
            FProgress->StepBy(static_cast<int64_t>(done) - static_cast<int64_t>(FFed));
            FFed = done;
            if (FOptions.probe)
                FOptions.probe(done, total);
        });
    } catch (...) {
        FResult.end = JoinEnd::Failed;
        FResult.operation = JoinOperation::AllocateBuffer;
        FResult.error = ERROR_NOT_ENOUGH_MEMORY;
    }
    FProgress->Flush();
}

void TJoinThread::OnStartFailed(DWORD error) {
    FResult.end = JoinEnd::Failed;
    FResult.operation = JoinOperation::StartWorker;
    FResult.error = error;
}

TJoinThread* StartJoinWorker(JoinSet set, std::string destination, winui::ProgressBar& progressBar,
                             JoinEndHandler onTerminate, JoinWorkerOptions options) {
    auto* worker = new TJoinThread(std::move(set), std::move(destination), progressBar, std::move(options));
    worker->SetFreeOnTerminate(true);
    worker->SetOnTerminate([worker, onTerminate] {
        if (onTerminate)
            onTerminate(*worker);
    });
    if (worker->Start() == winui::Thread::StartResult::Ended)
        return nullptr;
    return worker;
}
