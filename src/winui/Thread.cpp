#include "winui/Thread.h"

#include "winui/UiDispatcher.h"

namespace winui {

Thread::Thread(UiDispatcher& ui) : ui_(ui) {
    wake_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    thread_ = CreateThread(nullptr, 0, ThreadProc, this, CREATE_SUSPENDED, nullptr);
}

Thread::~Thread() {
    if (thread_)
        CloseHandle(thread_);
    if (wake_)
        CloseHandle(wake_);
}

bool Thread::Start() {
    if (thread_ && wake_ && ResumeThread(thread_) != static_cast<DWORD>(-1))
        return true;
    // No thread will end this one: end it from the UI thread's message loop, so the handler still runs once.
    if (!ui_.Post([this] { Finish(); }))
        Finish();
    return false;
}

void Thread::Terminate() {
    terminated_.store(true);
    SetEvent(wake_);
}

void Thread::RequestPause() {
    paused_.store(true);
}

void Thread::RequestResume() {
    paused_.store(false);
    SetEvent(wake_);
}

void Thread::WaitFor() {
    if (thread_)
        WaitForSingleObject(thread_, INFINITE);
}

bool Thread::CheckPoint() {
    while (!terminated_.load()) {
        if (!paused_.load())
            return true;
        // Reset before looking again, so a resume or stop that lands in between still wakes the wait.
        ResetEvent(wake_);
        if (terminated_.load() || !paused_.load())
            continue;
        waiting_.store(true);
        WaitForSingleObject(wake_, INFINITE);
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
    if (onTerminate_)
        ui_.Synchronize(onTerminate_);
    if (freeOnTerminate_)
        delete this;
}

} // namespace winui
