/*
 * Wraps the common progress bar control and lets any thread drive it through ProgressFeed.
 * Producer calls write the shared State under its SRW lock and mark it dirty. Update then posts at
 * most one Show to the UI thread: at once for a new position, range, job or Flush, and for steps
 * at most once per interval. Show copies the state and clears its flags under the lock, then sets
 * the bar and calls onJob outside the lock. The State lives in a shared_ptr that each posted call
 * also holds, and Show checks the bar's window before using it.
 */
#include "winui/ProgressBar.h"

#include "winui/UiDispatcher.h"

#include <commctrl.h>

namespace winui {

bool ProgressBar::Create(HWND parent, int left, int top, int width, int height) {
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_PROGRESS_CLASS};
    // Registers the progress bar class before a window of that class is created.
    InitCommonControlsEx(&icc);
    HWND hwnd = CreateWindowExW(0, PROGRESS_CLASSW, L"", WS_CHILD | WS_VISIBLE, left, top, width, height, parent,
                                nullptr, GetModuleHandleW(nullptr), nullptr);
    // Attached even when creation failed; the return value tells the caller.
    Attach(hwnd);
    return hwnd != nullptr;
}

void ProgressBar::SetRange(int minimum, int maximum) {
    SendMessageW(hwnd_, PBM_SETRANGE32, minimum, maximum);
}
void ProgressBar::SetPosition(int position) {
    SendMessageW(hwnd_, PBM_SETPOS, position, 0);
}
void ProgressBar::StepBy(int delta) {
    SendMessageW(hwnd_, PBM_DELTAPOS, delta, 0);
}
int ProgressBar::Position() const {
    return static_cast<int>(SendMessageW(hwnd_, PBM_GETPOS, 0, 0));
}
int ProgressBar::Minimum() const {
    // PBM_GETRANGE with TRUE returns the low limit, and with FALSE the high one.
    return static_cast<int>(SendMessageW(hwnd_, PBM_GETRANGE, TRUE, 0));
}
int ProgressBar::Maximum() const {
    return static_cast<int>(SendMessageW(hwnd_, PBM_GETRANGE, FALSE, 0));
}

namespace {

// The number of places a 64-bit range is shifted right so that it fits the bar's signed 32 bits.
int ScaleShift(int64_t maximum) {
    // A maximum of 6,000,000,000 is still above 2,147,483,647 after one shift (3,000,000,000) and
    // fits after two (1,500,000,000), so 2 is returned. A maximum that fits in 32 bits, zero or a
    // negative value gives 0.
    int shift = 0;
    while ((maximum >> shift) > INT32_MAX)
        ++shift;
    return shift;
}

} // namespace

// What the producer has said so far, and what of it the bar shows; guarded by lock.
struct ProgressFeed::State {
    SRWLOCK lock = SRWLOCK_INIT;
    // Taken from the bar at construction, so the bar must be created before the feed. A null or
    // destroyed window makes ShowBar do nothing.
    HWND bar = nullptr;
    int64_t maximum = 0;
    int64_t position = 0;
    bool rangeChanged = false;
    bool dirty = false;         // the bar does not show the latest state
    bool handOffQueued = false; // a Show is on its way to the UI thread
    ULONGLONG lastHandOff = 0;
    JobStanding job;
    ProgressFeed::JobShow onJob;

    // On the UI thread: brings the bar to the state as it is now.
    void Show() {
        AcquireSRWLockExclusive(&lock);
        // Copied under the lock and shown after it is released, so a producer never waits on the
        // UI thread. Clearing handOffQueued here lets a change that arrives after this copy queue
        // the next hand-off.
        const int64_t max = maximum, pos = position;
        const bool range = rangeChanged;
        const JobStanding standing = job;
        rangeChanged = dirty = handOffQueued = false;
        ReleaseSRWLockExclusive(&lock);
        ShowBar(max, pos, range);
        if (onJob)
            onJob(standing);
    }

    void ShowBar(int64_t max, int64_t pos, bool range) {
        if (!IsWindow(bar))
            return;
        // Position and maximum are shifted by the same count, so a position equal to the maximum
        // still fills the bar.
        const int shift = ScaleShift(max);
        if (range) {
            // The bar's current minimum is kept; only the high end comes from the feed.
            int minimum = static_cast<int>(SendMessageW(bar, PBM_GETRANGE, TRUE, 0));
            SendMessageW(bar, PBM_SETRANGE32, minimum, static_cast<LPARAM>(max >> shift));
        }
        SendMessageW(bar, PBM_SETPOS, static_cast<WPARAM>(pos >> shift), 0);
    }
};

ProgressFeed::ProgressFeed(ProgressBar& bar, UiDispatcher& ui, DWORD intervalMs, JobShow onJob)
    : state_(std::make_shared<State>()), ui_(ui), interval_(intervalMs) {
    state_->bar = bar.hwnd();
    state_->onJob = std::move(onJob);
}

ProgressFeed::~ProgressFeed() = default;

void ProgressFeed::SetPosition(int64_t position) {
    AcquireSRWLockExclusive(&state_->lock);
    state_->position = position;
    state_->dirty = true;
    ReleaseSRWLockExclusive(&state_->lock);
    // A new position is shown at once, whatever the interval.
    Update(true);
}

void ProgressFeed::SetMaximum(int64_t maximum) {
    AcquireSRWLockExclusive(&state_->lock);
    state_->maximum = maximum;
    state_->rangeChanged = state_->dirty = true;
    ReleaseSRWLockExclusive(&state_->lock);
    Update(true);
}

void ProgressFeed::StepBy(int64_t delta) {
    AcquireSRWLockExclusive(&state_->lock);
    state_->position += delta;
    // A step advances both the bar's position and the job's done bytes.
    state_->job.done += delta;
    state_->dirty = true;
    ReleaseSRWLockExclusive(&state_->lock);
    // Steps are throttled. A step within the interval since the last hand-off only leaves the
    // state dirty, to be shown by a later call or by Flush.
    Update(false);
}

void ProgressFeed::SetJob(int steps, int64_t total) {
    AcquireSRWLockExclusive(&state_->lock);
    // A new job starts at step 0 with nothing done.
    state_->job = JobStanding{0, steps, 0, total};
    state_->dirty = true;
    ReleaseSRWLockExclusive(&state_->lock);
    Update(true);
}

void ProgressFeed::SetJobStep(int step) {
    AcquireSRWLockExclusive(&state_->lock);
    state_->job.step = step;
    state_->dirty = true;
    ReleaseSRWLockExclusive(&state_->lock);
    Update(false);
}

void ProgressFeed::AdjustJobTotal(int64_t delta) {
    AcquireSRWLockExclusive(&state_->lock);
    state_->job.total += delta;
    state_->dirty = true;
    ReleaseSRWLockExclusive(&state_->lock);
    Update(false);
}

void ProgressFeed::Flush() {
    Update(true);
}

// Take an interval of 50 ms with a hand-off at tick 1000. A step at 1030 only leaves the state
// dirty, and one at 1050 posts. A call with now set posts at once unless a hand-off is still
// queued.
void ProgressFeed::Update(bool now) {
    bool handOff = false;
    AcquireSRWLockExclusive(&state_->lock);
    ULONGLONG tick = GetTickCount64();
    // A hand-off already on its way shows this state too.
    if (state_->dirty && !state_->handOffQueued && (now || tick - state_->lastHandOff >= interval_)) {
        state_->handOffQueued = handOff = true;
        state_->lastHandOff = tick;
    }
    ReleaseSRWLockExclusive(&state_->lock);
    if (!handOff)
        return;
    std::shared_ptr<State> state = state_;
    // Posted outside the lock; the closure holds its own reference to the state.
    if (!ui_.Post([state] { state->Show(); })) {
        AcquireSRWLockExclusive(&state_->lock);
        // When the post fails the flag is cleared so a later call can try again, and dirty stays
        // set.
        state_->handOffQueued = false;
        ReleaseSRWLockExclusive(&state_->lock);
    }
}

} // namespace winui
