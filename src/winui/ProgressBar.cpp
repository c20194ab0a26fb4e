#include "winui/ProgressBar.h"

#include "winui/UiDispatcher.h"

#include <commctrl.h>

#include <deque>
#include <mutex>

namespace winui {

bool ProgressBar::Create(HWND parent, int left, int top, int width, int height) {
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&icc);
    HWND hwnd = CreateWindowExA(0, PROGRESS_CLASSA, "", WS_CHILD | WS_VISIBLE, left, top, width, height, parent,
                                nullptr, GetModuleHandleA(nullptr), nullptr);
    Attach(hwnd);
    return hwnd != nullptr;
}

void ProgressBar::SetRange(int minimum, int maximum) {
    SendMessageA(hwnd_, PBM_SETRANGE32, minimum, maximum);
}
void ProgressBar::SetPosition(int position) {
    SendMessageA(hwnd_, PBM_SETPOS, position, 0);
}
void ProgressBar::StepBy(int delta) {
    SendMessageA(hwnd_, PBM_DELTAPOS, delta, 0);
}
int ProgressBar::Position() const {
    return static_cast<int>(SendMessageA(hwnd_, PBM_GETPOS, 0, 0));
}
int ProgressBar::Minimum() const {
    return static_cast<int>(SendMessageA(hwnd_, PBM_GETRANGE, TRUE, 0));
}
int ProgressBar::Maximum() const {
    return static_cast<int>(SendMessageA(hwnd_, PBM_GETRANGE, FALSE, 0));
}

namespace {
enum Kind { kPosition, kMaximum, kStep };
struct Operation {
    int kind;
    int value;
};
} // namespace

struct ProgressFeed::Queue {
    std::mutex lock;
    std::deque<Operation> pending;
    HWND bar = nullptr;

    // On the UI thread: carries out everything queued so far, in order.
    void Drain() {
        std::deque<Operation> batch;
        {
            std::lock_guard<std::mutex> guard(lock);
            batch.swap(pending);
        }
        if (!IsWindow(bar))
            return;
        for (const Operation& op : batch) {
            switch (op.kind) {
                case kPosition:
                    SendMessageA(bar, PBM_SETPOS, op.value, 0);
                    break;
                case kMaximum: {
                    int minimum = static_cast<int>(SendMessageA(bar, PBM_GETRANGE, TRUE, 0));
                    SendMessageA(bar, PBM_SETRANGE32, minimum, op.value);
                    break;
                }
                default:
                    SendMessageA(bar, PBM_DELTAPOS, op.value, 0);
                    break;
            }
        }
    }
};

ProgressFeed::ProgressFeed(ProgressBar& bar, UiDispatcher& ui) : queue_(std::make_shared<Queue>()), ui_(ui) {
    queue_->bar = bar.hwnd();
}

ProgressFeed::~ProgressFeed() = default;

void ProgressFeed::SetPosition(int position) {
    Push(kPosition, position);
}
void ProgressFeed::SetMaximum(int maximum) {
    Push(kMaximum, maximum);
}
void ProgressFeed::StepBy(int delta) {
    Push(kStep, delta);
}

void ProgressFeed::Push(int kind, int value) {
    bool wasEmpty;
    {
        std::lock_guard<std::mutex> guard(queue_->lock);
        wasEmpty = queue_->pending.empty();
        if (kind == kStep && !wasEmpty && queue_->pending.back().kind == kStep)
            queue_->pending.back().value += value;
        else
            queue_->pending.push_back({kind, value});
    }
    // One drain is in flight whenever the queue is not empty; it takes everything queued up to its run.
    if (wasEmpty) {
        std::shared_ptr<Queue> queue = queue_;
        ui_.Post([queue] { queue->Drain(); });
    }
}

} // namespace winui
