// The thread class: its handler runs once on the UI thread however Execute ends, the object frees itself
// afterwards, pause, resume and stop are obeyed at check points, and its handles are closed once when it goes.
#include <gtest/gtest.h>

#include "ui_test_support.h"
#include "winui/KernelHandle.h"
#include "winui/Thread.h"
#include "winui/UiDispatcher.h"

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <vector>

namespace {

using test_support::PumpUntil;

struct Record {
    std::atomic<int> handlerRuns{0};
    std::atomic<DWORD> handlerThread{0};
    std::atomic<bool> destroyed{false};
    std::atomic<bool> destroyedBeforeHandlerReturned{false};
    std::mutex lock;
    std::vector<int> passed; // check points passed, in order
};

class CountingThread : public winui::Thread {
public:
    CountingThread(winui::UiDispatcher& ui, Record& record, int points, int pauseAt, bool throwAtEnd)
        : winui::Thread(ui), record_(record), points_(points), pauseAt_(pauseAt), throwAtEnd_(throwAtEnd) {}
    ~CountingThread() override { record_.destroyed = true; }

protected:
    void Execute() override {
        for (int i = 0; i < points_; ++i) {
            if (i == pauseAt_)
                RequestPause();
            if (!CheckPoint())
                return;
            std::lock_guard<std::mutex> guard(record_.lock);
            record_.passed.push_back(i);
        }
        if (throwAtEnd_)
            throw std::runtime_error("worker failed");
    }

private:
    Record& record_;
    int points_;
    int pauseAt_;
    bool throwAtEnd_;
};

CountingThread* StartCounting(winui::UiDispatcher& ui, Record& record, int points, int pauseAt = -1,
                              bool throwAtEnd = false) {
    auto* thread = new CountingThread(ui, record, points, pauseAt, throwAtEnd);
    thread->SetFreeOnTerminate(true);
    thread->SetOnTerminate([&record] {
        record.handlerThread = GetCurrentThreadId();
        ++record.handlerRuns;
        Sleep(50); // the worker must still be waiting for us, not destroying itself
        if (record.destroyed)
            record.destroyedBeforeHandlerReturned = true;
    });
    EXPECT_EQ(thread->Start(), winui::Thread::StartResult::Running);
    return thread;
}

size_t Passed(Record& record) {
    std::lock_guard<std::mutex> guard(record.lock);
    return record.passed.size();
}

TEST(Thread, HandlerRunsOnceOnTheUiThreadAndTheObjectFreesItselfAfterIt) {
    winui::UiDispatcher ui;
    Record record;
    StartCounting(ui, record, 5);
    ASSERT_TRUE(PumpUntil([&] { return record.destroyed.load(); }));
    EXPECT_EQ(record.handlerRuns, 1);
    EXPECT_EQ(record.handlerThread, GetCurrentThreadId());
    EXPECT_FALSE(record.destroyedBeforeHandlerReturned);
    EXPECT_EQ(Passed(record), 5u);
    PumpUntil([] { return false; }, 100);
    EXPECT_EQ(record.handlerRuns, 1);
}

TEST(Thread, AnExceptionInExecuteStillRunsTheHandlerOnce) {
    winui::UiDispatcher ui;
    Record record;
    StartCounting(ui, record, 3, -1, true);
    ASSERT_TRUE(PumpUntil([&] { return record.destroyed.load(); }));
    EXPECT_EQ(record.handlerRuns, 1);
    EXPECT_FALSE(record.destroyedBeforeHandlerReturned);
}

TEST(Thread, PausedThreadWaitsAtItsCheckPointUntilResumed) {
    winui::UiDispatcher ui;
    Record record;
    CountingThread* thread = StartCounting(ui, record, 6, 2);
    ASSERT_TRUE(PumpUntil([&] { return thread->Waiting(); }));
    EXPECT_EQ(Passed(record), 2u);
    // Still waiting a while later: nothing but a resume or a stop lets it go on.
    PumpUntil([] { return false; }, 200);
    EXPECT_TRUE(thread->Waiting());
    EXPECT_EQ(Passed(record), 2u);
    EXPECT_EQ(record.handlerRuns, 0);
    thread->RequestResume();
    ASSERT_TRUE(PumpUntil([&] { return record.destroyed.load(); }));
    EXPECT_EQ(Passed(record), 6u);
    EXPECT_EQ(record.handlerRuns, 1);
}

TEST(Thread, StopWakesAPausedThreadWhichThenEnds) {
    winui::UiDispatcher ui;
    Record record;
    CountingThread* thread = StartCounting(ui, record, 6, 3);
    ASSERT_TRUE(PumpUntil([&] { return thread->Waiting(); }));
    thread->Terminate();
    thread->Terminate(); // a second request is harmless
    ASSERT_TRUE(PumpUntil([&] { return record.destroyed.load(); }));
    EXPECT_EQ(Passed(record), 3u);
    EXPECT_EQ(record.handlerRuns, 1);
}

TEST(Thread, StopBeforeStartPassesNoCheckPoint) {
    winui::UiDispatcher ui;
    Record record;
    auto* thread = new CountingThread(ui, record, 4, -1, false);
    thread->SetFreeOnTerminate(true);
    thread->SetOnTerminate([&] { ++record.handlerRuns; });
    thread->Terminate();
    EXPECT_TRUE(thread->Terminated());
    thread->Start();
    ASSERT_TRUE(PumpUntil([&] { return record.destroyed.load(); }));
    EXPECT_EQ(Passed(record), 0u);
    EXPECT_EQ(record.handlerRuns, 1);
}

TEST(Thread, ResumeBeforeTheCheckPointDropsThePauseRequest) {
    winui::UiDispatcher ui;
    Record record;
    auto* thread = new CountingThread(ui, record, 4, -1, false);
    thread->SetFreeOnTerminate(true);
    thread->SetOnTerminate([&] { ++record.handlerRuns; });
    thread->RequestPause();
    thread->RequestResume();
    thread->Start();
    ASSERT_TRUE(PumpUntil([&] { return record.destroyed.load(); }));
    EXPECT_EQ(Passed(record), 4u);
}

// A thread the system refuses to make: the handler still runs exactly once, on the UI thread, and the caller
// learns whether the object is still there.
TEST(Thread, AThreadThatCannotStartStillEndsOnceAndSaysWhetherItIsGone) {
    struct Case {
        const char* title;
        bool dispatcherRefuses;
        winui::Thread::StartResult expected;
    } cases[] = {
        {"its end goes through the message loop", false, winui::Thread::StartResult::EndQueued},
        {"the dispatcher takes nothing either", true, winui::Thread::StartResult::Ended},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        winui::UiDispatcher ui;
        if (c.dispatcherRefuses)
            ui.Close();
        Record record;
        auto* thread = new CountingThread(ui, record, 3, -1, false);
        thread->SetFreeOnTerminate(true);
        thread->SetStarter([](LPTHREAD_START_ROUTINE, void*) -> HANDLE {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return nullptr;
        });
        bool inStart = true;
        bool ranInStart = false;
        thread->SetOnTerminate([&] {
            ++record.handlerRuns;
            record.handlerThread = GetCurrentThreadId();
            ranInStart = inStart;
        });
        const winui::Thread::StartResult result = thread->Start();
        inStart = false;
        EXPECT_EQ(result, c.expected);
        if (result == winui::Thread::StartResult::EndQueued) {
            EXPECT_EQ(record.handlerRuns, 0) << "the caller gets the object before its end";
            EXPECT_FALSE(record.destroyed);
        }
        ASSERT_TRUE(PumpUntil([&] { return record.destroyed.load(); }));
        PumpUntil([] { return false; }, 50);
        EXPECT_EQ(record.handlerRuns, 1);
        EXPECT_EQ(record.handlerThread, GetCurrentThreadId());
        EXPECT_EQ(ranInStart, c.dispatcherRefuses);
        EXPECT_EQ(Passed(record), 0u) << "Execute never runs";
    }
}

// A dispatcher that stops taking tasks while the thread runs: the handler cannot reach the UI thread, and the
// object stays rather than leave its holder a dangling pointer.
TEST(Thread, AThreadWhoseEndCannotReachTheUiThreadDoesNotFreeItself) {
    winui::UiDispatcher ui;
    Record record;
    auto* thread = new CountingThread(ui, record, 1, 0, false); // paused at its first check point
    thread->SetFreeOnTerminate(true);
    thread->SetOnTerminate([&] { ++record.handlerRuns; });
    ASSERT_EQ(thread->Start(), winui::Thread::StartResult::Running);
    ASSERT_TRUE(PumpUntil([&] { return thread->Waiting(); }));
    ui.Close();
    thread->Terminate();
    thread->WaitFor();
    PumpUntil([] { return false; }, 50);
    EXPECT_EQ(record.handlerRuns, 0);
    EXPECT_FALSE(record.destroyed);
    EXPECT_FALSE(thread->Waiting());
    delete thread; // ours now: nothing else will free it
}

// Whether a handle of this process is still open.
bool HandleOpen(HANDLE handle) {
    DWORD flags = 0;
    return GetHandleInformation(handle, &flags) != FALSE;
}

// The thread handle the starter gives is the object's: still open while the object lives, closed when it goes.
TEST(Thread, ClosesTheThreadHandleItWasGivenWhenItGoes) {
    winui::UiDispatcher ui;
    Record record;
    auto* thread = new CountingThread(ui, record, 1, -1, false);
    HANDLE given = nullptr;
    thread->SetStarter([&given](LPTHREAD_START_ROUTINE procedure, void* parameter) {
        given = CreateThread(nullptr, 0, procedure, parameter, 0, nullptr);
        return given;
    });
    ASSERT_EQ(thread->Start(), winui::Thread::StartResult::Running);
    ASSERT_TRUE(PumpUntil([&] { return Passed(record) == 1; }));
    thread->WaitFor();
    EXPECT_TRUE(HandleOpen(given)) << "closed before the object went";
    delete thread;
    EXPECT_FALSE(HandleOpen(given)) << "left open by the object that owned it";
}

// One owner at a time, wherever the handle is moved: closed once, by the last owner; given up whole by Release.
TEST(KernelHandle, ClosesItsHandleOnceByItsLastOwner) {
    HANDLE raw = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ASSERT_NE(raw, nullptr);
    {
        winui::KernelHandle first(raw);
        winui::KernelHandle second(std::move(first));
        EXPECT_FALSE(first.IsOpen());
        EXPECT_EQ(second.Get(), raw);
        winui::KernelHandle third;
        third = std::move(second);
        EXPECT_FALSE(second.IsOpen());
        EXPECT_TRUE(first.Close()) << "nothing to close is no failure";
        EXPECT_TRUE(HandleOpen(raw)) << "closed by an owner that had given it away";
    }
    EXPECT_FALSE(HandleOpen(raw)) << "left open by its last owner";

    HANDLE kept = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ASSERT_NE(kept, nullptr);
    {
        winui::KernelHandle owner(kept);
        EXPECT_EQ(owner.Release(), kept);
        EXPECT_FALSE(owner.IsOpen());
    }
    EXPECT_TRUE(HandleOpen(kept)) << "closed after it was given up";
    winui::KernelHandle(kept).Close();
    EXPECT_FALSE(HandleOpen(kept));
}

} // namespace
