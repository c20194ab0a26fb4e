/*
 * Passes each block handed over to a helper thread that feeds it to sha_. The thread starts on the
 * first Hand; if it cannot be made, blocks are hashed on the caller's thread. data_ being set
 * means a block is pending, and Hand and Finish wait for it to clear, so Final runs only when the
 * helper is idle.
 */
#include "splitter/Thread/HashThread.h"

HashThread::~HashThread() {
    if (!thread_.IsOpen())
        return;
    AcquireSRWLockExclusive(&lock_);
    quit_ = true;
    ReleaseSRWLockExclusive(&lock_);
    // Run leaves only once data_ is empty, so a pending block is still hashed before the thread
    // ends.
    WakeAllConditionVariable(&changed_);
    WaitForSingleObject(thread_.Get(), INFINITE);
}

DWORD WINAPI HashThread::Procedure(void* self) noexcept {
    static_cast<HashThread*>(self)->Run();
    return 0;
}

// Hashes each block as it comes, then says it is done with it; ends when asked to and nothing is left.
void HashThread::Run() noexcept {
    AcquireSRWLockExclusive(&lock_);
    for (;;) {
        while (!data_ && !quit_)
            SleepConditionVariableSRW(&changed_, &lock_, INFINITE, 0);
        if (!data_)
            break;
        const void* data = data_;
        const size_t size = size_;
        ReleaseSRWLockExclusive(&lock_);
        sha_.Update(data, size);
        AcquireSRWLockExclusive(&lock_);
        data_ = nullptr;
        WakeAllConditionVariable(&changed_);
    }
    ReleaseSRWLockExclusive(&lock_);
}

void HashThread::WaitIdle() {
    AcquireSRWLockExclusive(&lock_);
    while (data_)
        SleepConditionVariableSRW(&changed_, &lock_, INFINITE, 0);
    ReleaseSRWLockExclusive(&lock_);
}

void HashThread::Hand(const void* data, size_t size) {
    // started_ keeps a failed start from being tried again on later blocks; the thread gets a 64
    // KB stack.
    if (!started_) {
        started_ = true;
        thread_ = winui::KernelHandle(CreateThread(nullptr, 64 * 1024, Procedure, this, 0, nullptr));
    }
    if (!thread_.IsOpen()) {
        sha_.Update(data, size);
        return;
    }
    WaitIdle();
    AcquireSRWLockExclusive(&lock_);
    data_ = data;
    size_ = size;
    ReleaseSRWLockExclusive(&lock_);
    WakeAllConditionVariable(&changed_);
}

Sha256Digest HashThread::Finish() {
    if (thread_.IsOpen())
        WaitIdle();
    return sha_.Final();
}
