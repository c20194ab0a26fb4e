#include "winui/UiDispatcher.h"

#include "winui/KernelHandle.h"
#include "winui/WindowClass.h"

#include <atomic>
#include <mutex>

namespace winui {

namespace {

const char kClassName[] = "winui.UiDispatcher";
const wchar_t kWideClassName[] = L"winui.UiDispatcher";
constexpr UINT kRunTask = WM_APP + 1;

// One queued piece of work. A synchronous caller waits on `done`; an asynchronous one sets no event.
struct Task {
    std::function<void()> fn;
    HANDLE done = nullptr;
    bool ran = false;
};

void Finish(Task* task) {
    if (task->done)
        SetEvent(task->done); // the waiting caller owns the task and frees it
    else
        delete task;
}

void RunAndFinish(Task* task) {
    // Nothing may propagate out of a window procedure into the system's code.
    try {
        task->fn();
        task->ran = true;
    } catch (...) {
        task->ran = false;
    }
    Finish(task);
}

} // namespace

// What the posting threads share with the window: whether it still takes tasks.
struct UiDispatcher::Shared {
    std::mutex lock;
    bool open = true;
    std::atomic<int> queued{0};
};

UiDispatcher::UiDispatcher() : shared_(std::make_shared<Shared>()), uiThread_(GetCurrentThreadId()) {
    RegisterWindowClass(kClassName, WndProc);
    hwnd_ = CreateWindowExW(0, kWideClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, GetModuleHandleW(nullptr),
                            nullptr);
    if (hwnd_)
        SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(shared_.get()));
    else
        shared_->open = false;
}

UiDispatcher::~UiDispatcher() {
    Close();
    if (hwnd_)
        DestroyWindow(hwnd_);
    hwnd_ = nullptr;
}

void UiDispatcher::Close() {
    {
        std::lock_guard<std::mutex> guard(shared_->lock);
        shared_->open = false;
    }
    if (!hwnd_)
        return;
    // No task is posted any more; whatever is still queued is dropped, and its waiter released.
    MSG msg;
    while (PeekMessageW(&msg, hwnd_, kRunTask, kRunTask, PM_REMOVE)) {
        --shared_->queued;
        Finish(reinterpret_cast<Task*>(msg.lParam));
    }
}

bool UiDispatcher::Closed() const {
    std::lock_guard<std::mutex> guard(shared_->lock);
    return !shared_->open;
}

UiDispatcher& UiDispatcher::Main() {
    static UiDispatcher dispatcher;
    return dispatcher;
}

bool UiDispatcher::Synchronize(const std::function<void()>& task) {
    if (IsUiThread()) {
        try {
            task();
            return true;
        } catch (...) {
            return false;
        }
    }
    KernelHandle done(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!done.IsOpen())
        return false;
    auto* item = new Task{task, done.Get()};
    {
        std::lock_guard<std::mutex> guard(shared_->lock);
        ++shared_->queued; // counted before it can run, so the count never dips below zero
        if (!shared_->open || !PostMessageW(hwnd_, kRunTask, 0, reinterpret_cast<LPARAM>(item))) {
            --shared_->queued;
            delete item;
            return false;
        }
    }
    WaitForSingleObject(done.Get(), INFINITE);
    bool ran = item->ran;
    delete item;
    return ran;
}

bool UiDispatcher::Post(std::function<void()> task) {
    auto* item = new Task{std::move(task)};
    std::lock_guard<std::mutex> guard(shared_->lock);
    ++shared_->queued;
    if (!shared_->open || !PostMessageW(hwnd_, kRunTask, 0, reinterpret_cast<LPARAM>(item))) {
        --shared_->queued;
        delete item;
        return false;
    }
    return true;
}

int UiDispatcher::QueuedCount() const {
    return shared_->queued.load();
}

LRESULT CALLBACK UiDispatcher::WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == kRunTask) {
        if (auto* shared = reinterpret_cast<Shared*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA)))
            --shared->queued;
        RunAndFinish(reinterpret_cast<Task*>(lParam));
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

} // namespace winui
