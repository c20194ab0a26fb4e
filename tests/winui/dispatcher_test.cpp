// Hand-offs to the UI thread: synchronous calls wait for the UI thread, asynchronous posts keep their order,
// a dispatcher that goes releases its waiters, and a progress feed drives a real progress bar in order.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include "ui_test_support.h"
#include "winui/ProgressBar.h"
#include "winui/UiDispatcher.h"

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace {

using test_support::PumpUntil;

TEST(UiDispatcher, SynchronizeRunsTheTaskOnTheUiThreadAndWaitsForIt) {
    winui::UiDispatcher ui;
    std::atomic<bool> finished{false};
    DWORD ranOn = 0;
    bool result = false;
    bool sawValue = false;
    std::thread worker([&] {
        int value = 0;
        result = ui.Synchronize([&] {
            ranOn = GetCurrentThreadId();
            Sleep(30);
            value = 42;
        });
        sawValue = value == 42;
        finished = true;
    });
    ASSERT_TRUE(PumpUntil([&] { return finished.load(); }));
    worker.join();
    EXPECT_TRUE(result);
    EXPECT_TRUE(sawValue);
    EXPECT_EQ(ranOn, GetCurrentThreadId());
}

TEST(UiDispatcher, OnTheUiThreadSynchronizeRunsAtOnce) {
    winui::UiDispatcher ui;
    bool ran = false;
    EXPECT_TRUE(ui.Synchronize([&] { ran = true; }));
    EXPECT_TRUE(ran);
    EXPECT_FALSE(ui.Synchronize([] { throw 1; }));
}

TEST(UiDispatcher, PostsRunInTheOrderPostedAndBeforeALaterSynchronize) {
    winui::UiDispatcher ui;
    std::vector<int> seen;
    std::atomic<bool> finished{false};
    std::thread worker([&] {
        for (int i = 0; i < 2000; ++i)
            ui.Post([&seen, i] { seen.push_back(i); });
        ui.Synchronize([&] { seen.push_back(-1); });
        finished = true;
    });
    ASSERT_TRUE(PumpUntil([&] { return finished.load(); }));
    worker.join();
    ASSERT_EQ(seen.size(), 2001u);
    for (int i = 0; i < 2000; ++i)
        ASSERT_EQ(seen[static_cast<size_t>(i)], i);
    EXPECT_EQ(seen.back(), -1);
}

TEST(UiDispatcher, ADispatcherThatGoesReleasesItsWaiterAndDropsQueuedTasks) {
    auto ui = std::make_unique<winui::UiDispatcher>();
    std::atomic<bool> asyncRan{false};
    std::atomic<bool> syncRan{false};
    std::atomic<int> result{-1};
    ASSERT_TRUE(ui->Post([&] { asyncRan = true; }));
    std::thread worker([&] { result = ui->Synchronize([&] { syncRan = true; }) ? 1 : 0; });
    // No message is taken here, so both tasks stay queued until the dispatcher goes.
    ASSERT_TRUE(test_support::WaitUntil([&] { return ui->QueuedCount() == 2; }));
    ui.reset();
    worker.join();
    EXPECT_EQ(result, 0);
    EXPECT_FALSE(asyncRan);
    EXPECT_FALSE(syncRan);
}

class HostWindow {
public:
    HostWindow() {
        hwnd_ = CreateWindowExW(0, L"STATIC", L"host", WS_POPUP, 0, 0, 300, 50, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
    }
    ~HostWindow() { DestroyWindow(hwnd_); }
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;
    HWND hwnd() const { return hwnd_; }

private:
    HWND hwnd_;
};

TEST(ProgressFeed, OperationsFromAnotherThreadReachTheBarInOrder) {
    winui::UiDispatcher ui;
    HostWindow host;
    winui::ProgressBar bar;
    ASSERT_TRUE(bar.Create(host.hwnd(), 0, 0, 300, 16));
    winui::ProgressFeed feed(bar, ui);
    std::atomic<bool> finished{false};
    std::thread worker([&] {
        feed.SetPosition(0);
        feed.SetMaximum(500);
        for (int i = 0; i < 100; ++i)
            feed.StepBy(3);
        // A new file: the steps before must not leak into the new range.
        feed.SetPosition(0);
        feed.SetMaximum(5000);
        for (int i = 0; i < 1000; ++i)
            feed.StepBy(4);
        feed.Flush();
        ui.Synchronize([] {});
        finished = true;
    });
    ASSERT_TRUE(PumpUntil([&] { return finished.load(); }));
    worker.join();
    EXPECT_EQ(bar.Maximum(), 5000);
    EXPECT_EQ(bar.Position(), 4000);
}

// Counts the position changes a bar is sent, as repaints of it.
class PositionCounter {
public:
    explicit PositionCounter(HWND bar) : bar_(bar) {
        SetWindowSubclass(bar_, Count, 1, reinterpret_cast<DWORD_PTR>(this));
    }
    ~PositionCounter() { RemoveWindowSubclass(bar_, Count, 1); }
    PositionCounter(const PositionCounter&) = delete;
    PositionCounter& operator=(const PositionCounter&) = delete;
    int changes = 0;

private:
    static LRESULT CALLBACK Count(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR self) {
        if (msg == PBM_SETPOS)
            ++reinterpret_cast<PositionCounter*>(self)->changes;
        return DefSubclassProc(hwnd, msg, wParam, lParam);
    }
    HWND bar_;
};

TEST(ProgressFeed, AFastProducerIsShownAtMostOncePerIntervalAndItsLastStateAfterAFlush) {
    winui::UiDispatcher ui;
    HostWindow host;
    winui::ProgressBar bar;
    ASSERT_TRUE(bar.Create(host.hwnd(), 0, 0, 300, 16));
    PositionCounter counter(bar.hwnd());
    winui::ProgressFeed feed(bar, ui, 50);
    std::atomic<bool> finished{false};
    DWORD elapsed = 0;
    std::thread worker([&] {
        DWORD start = GetTickCount();
        feed.SetPosition(0);
        feed.SetMaximum(1000000);
        // A step every few microseconds for about half a second, as a thousand small parts would give.
        for (int i = 0; i < 1000000; ++i) {
            feed.StepBy(1);
            if (i % 2000 == 0)
                Sleep(1);
        }
        elapsed = GetTickCount() - start;
        feed.Flush();
        ui.Synchronize([] {});
        finished = true;
    });
    ASSERT_TRUE(PumpUntil([&] { return finished.load(); }, 60000));
    worker.join();
    EXPECT_EQ(bar.Position(), 1000000) << "the last state is shown after the flush";
    EXPECT_GE(counter.changes, 2);
    // At most one repaint per 50 ms of producing, the two that come at once (position, range) and the flush.
    EXPECT_LE(counter.changes, static_cast<int>(elapsed / 50) + 4) << elapsed << " ms";
}

TEST(ProgressFeed, ARangeBeyond32BitsIsScaledAndItsEndIsTheBarsEnd) {
    winui::UiDispatcher ui;
    HostWindow host;
    winui::ProgressBar bar;
    ASSERT_TRUE(bar.Create(host.hwnd(), 0, 0, 300, 16));
    winui::ProgressFeed feed(bar, ui);
    const int64_t total = (int64_t{20} << 30) + 7; // a 20 GiB file
    struct Step {
        int64_t done;
        int expected; // the bar's position, as a share of its maximum, in thousandths
    } steps[] = {{0, 0}, {total / 4, 250}, {total / 2, 500}, {total, 1000}};
    feed.SetPosition(0);
    feed.SetMaximum(total);
    int64_t done = 0;
    for (const Step& step : steps) {
        feed.StepBy(step.done - done);
        done = step.done;
        feed.Flush();
        ASSERT_TRUE(PumpUntil([&] { return ui.QueuedCount() == 0; }));
        ASSERT_GT(bar.Maximum(), 0);
        EXPECT_LE(bar.Maximum(), INT32_MAX);
        EXPECT_EQ(static_cast<int64_t>(bar.Position()) * 1000 / bar.Maximum(), step.expected) << step.done;
    }
    EXPECT_EQ(bar.Position(), bar.Maximum());
    // A small file afterwards has its own size as the range again, unscaled.
    feed.SetPosition(0);
    feed.SetMaximum(5000);
    feed.StepBy(5000);
    feed.Flush();
    ASSERT_TRUE(PumpUntil([&] { return ui.QueuedCount() == 0; }));
    EXPECT_EQ(bar.Maximum(), 5000);
    EXPECT_EQ(bar.Position(), 5000);
}

} // namespace
