#include "winui/Thread.h"

#include "winui/UiDispatcher.h"

namespace winui {

Thread::Thread(UiDispatcher& ui) : ui_(ui), wake_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}

Thread::StartResult Thread::Start() {
    if (!thread_.IsOpen() && wake_.IsOpen()) {
        thread_ = KernelHandle(starter_ ? starter_(ThreadProc, this)
                                        : CreateThread(nullptr, 0, ThreadProc, this, 0, nullptr));
        if (thread_.IsOpen())
            return StartResult::Running;
    }
    const DWORD error = wake_.IsOpen() ? GetLastError() : ERROR_NOT_ENOUGH_MEMORY;
    OnStartFailed(error ? error : ERROR_INVALID_FUNCTION);
    // No thread will end this one. Its end comes from the message loop, after the caller has taken the object;
    // only when the dispatcher takes nothing does it come here and now, which the caller is told.
    if (ui_.Post([this] { Finish(); }))
        return StartResult::EndQueued;
    Finish();
    return StartResult::Ended;
}

void Thread::Terminate() {
    terminated_.store(true);
    SetEvent(wake_.Get());
}

void Thread::RequestPause() {
    paused_.store(true);
}

void Thread::RequestResume() {
    paused_.store(false);
    SetEvent(wake_.Get());
}

void Thread::WaitFor() {
    if (thread_.IsOpen())
        WaitForSingleObject(thread_.Get(), INFINITE);
}

bool Thread::CheckPoint() {
    while (!terminated_.load()) {
        if (!paused_.load())
            return true;
        // Reset before looking again, so a resume or stop that lands in between still wakes the wait.
        ResetEvent(wake_.Get());
        if (terminated_.load() || !paused_.load())
            continue;
        waiting_.store(true);
        WaitForSingleObject(wake_.Get(), INFINITE);
        waiting_.store(false);
    }
    return false;
}

DWORD WINAPI Thread::ThreadProc(void* param) {
    static_cast<Thread*>(param)->Run();
    return 0;
}

void Thread::Run() {
    // No exception leaves the thread procedure; the handler runs once however Execute ended.
    try {
        Execute();
    } catch (...) {
    }
    Finish();
}

void Thread::Finish() {
    bool handled = !onTerminate_;
    while (!handled) {
        bool reached = false;
        ui_.Synchronize([this, &reached] {
            reached = true;
            onTerminate_();
        });
        // A handler that threw has still run. One that never got to the UI thread (a full message queue) is
        // handed over again while the dispatcher takes tasks.
        handled = reached;
        if (!handled && ui_.Closed())
            break;
        if (!handled)
            Sleep(10);
    }
    // Whoever holds this object learns of its end only from the handler: without it, the object stays rather
    // than leave that holder a dangling pointer.
    if (freeOnTerminate_ && handled)
        delete this;
}

} // namespace winui
