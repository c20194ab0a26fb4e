// A worker thread with a stop request, a pause request and a termination handler that runs on the UI thread.
#pragma once

#include "winui/KernelHandle.h"

#include <windows.h>

#include <atomic>
#include <functional>

namespace winui {

class UiDispatcher;

class Thread {
public:
    // Nothing runs until Start. ui carries the termination handler to the UI thread.
    explicit Thread(UiDispatcher& ui);
    virtual ~Thread() = default;
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // Runs once on the UI thread when Execute has returned or failed, while this thread waits for it.
    void SetOnTerminate(std::function<void()> handler) { onTerminate_ = std::move(handler); }
    // The object deletes itself once the termination handler has returned; the creator must not touch it after.
    void SetFreeOnTerminate(bool value) { freeOnTerminate_ = value; }

    // How the system thread is made; tests put a failing one here. Empty: CreateThread. The handle it returns
    // is this object's to close.
    using Starter = std::function<HANDLE(LPTHREAD_START_ROUTINE procedure, void* parameter)>;
    void SetStarter(Starter starter) { starter_ = std::move(starter); }

    enum class StartResult {
        Running,   // the thread runs
        EndQueued, // it could not start: the handler will run from the UI thread's message loop
        Ended,     // it could not start and the dispatcher took nothing: the handler has already run, and an
                   // object that frees itself is gone
    };
    // Lets the thread run; call on the UI thread. Whatever happens, the handler runs exactly once.
    StartResult Start();

    // Requests from any thread; each returns at once. A stop request also wakes a paused thread.
    void Terminate();
    bool Terminated() const { return terminated_.load(); }
    void RequestPause();
    void RequestResume();
    bool PauseRequested() const { return paused_.load(); }
    // True while the thread sits paused at a check point.
    bool Waiting() const { return waiting_.load(); }

    // For a thread that does not free itself: waits until it has ended. Not to be called on the UI thread
    // while the termination handler still has to run there.
    void WaitFor();

protected:
    virtual void Execute() = 0;
    // Called on the UI thread, before the handler, when the thread could not start (Execute never runs).
    virtual void OnStartFailed(DWORD error) { (void)error; }
    // Waits while a pause is requested; returns false when a stop was requested.
    bool CheckPoint();
    UiDispatcher& Ui() { return ui_; }

private:
    static DWORD WINAPI ThreadProc(void* param);
    void Run();
    void Finish(); // runs the termination handler, then frees the object if asked to

    UiDispatcher& ui_;
    std::function<void()> onTerminate_;
    Starter starter_;
    bool freeOnTerminate_ = false;
    KernelHandle thread_;
    KernelHandle wake_; // manual-reset: set by resume and stop, reset by the paused thread before it waits
    std::atomic<bool> terminated_{false};
    std::atomic<bool> paused_{false};
    std::atomic<bool> waiting_{false};
};

} // namespace winui
