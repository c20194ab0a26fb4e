// Hands work from any thread to the UI thread through a hidden message-only window that the UI thread owns.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>

namespace winui {

class UiDispatcher {
public:
    // Creates the hidden window on the calling thread, which becomes the dispatcher's UI thread.
    UiDispatcher();
    // Closes the dispatcher and destroys its window.
    ~UiDispatcher();
    UiDispatcher(const UiDispatcher&) = delete;
    UiDispatcher& operator=(const UiDispatcher&) = delete;

    // The program's dispatcher, created on first use; the first call must come from the UI thread.
    static UiDispatcher& Main();

    // Runs task on the UI thread and waits until it has been carried out. Called on the UI thread it runs at
    // once. Returns false when the task could not run (the window is gone or the task threw).
    bool Synchronize(const std::function<void()>& task);

    // Queues task for the UI thread and returns at once; queued tasks run in the order they were posted.
    // Returns false when the window is gone and the task was dropped.
    bool Post(std::function<void()> task);

    // Takes no more tasks: those still queued are dropped and their waiting callers released with false. Call
    // on the UI thread, once nothing needs it any more (the program's end, or a test of a refusing dispatcher).
    void Close();
    bool Closed() const;

    // Tasks posted and not yet carried out or dropped.
    int QueuedCount() const;

    bool IsUiThread() const { return GetCurrentThreadId() == uiThread_; }
    HWND hwnd() const { return hwnd_; }

private:
    struct Shared;
    static LRESULT CALLBACK WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

    std::shared_ptr<Shared> shared_;
    HWND hwnd_ = nullptr;
    DWORD uiThread_ = 0;
};

} // namespace winui
