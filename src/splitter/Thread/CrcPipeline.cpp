/*
 * Hands the caller's blocks one at a time to a helper thread that folds each into crc_. data_
 * being set means the helper holds a block, and every call first waits until it lets the block go.
 * So at most one block is in flight, and crc_ is read or reset only between blocks.
 */
#include "splitter/Thread/CrcPipeline.h"

#include "common/Crc32.h"

CrcPipeline::CrcPipeline() {
    // Made last, once every member the helper reads holds its first value.
    thread_ = winui::KernelHandle(CreateThread(nullptr, 0, HelperProc, this, 0, nullptr));
}

CrcPipeline::~CrcPipeline() {
    if (!thread_.IsOpen())
        return;
    AcquireSRWLockExclusive(&lock_);
    // The helper leaves its loop only with data_ empty, so the block it holds is finished before
    // ending_ makes it return.
    WaitIdle();
    ending_ = true;
    WakeAllConditionVariable(&changed_);
    ReleaseSRWLockExclusive(&lock_);
    WaitForSingleObject(thread_.Get(), INFINITE);
}

void CrcPipeline::Restart() {
    AcquireSRWLockExclusive(&lock_);
    // Without this wait, the helper could store a CRC from the old file after crc_ was reset to 0.
    WaitIdle();
    crc_ = 0;
    ReleaseSRWLockExclusive(&lock_);
}

void CrcPipeline::Add(const void* data, size_t size) {
    if (!thread_.IsOpen()) {
        crc_ = Crc32Update(crc_, data, size);
        return;
    }
    AcquireSRWLockExclusive(&lock_);
    WaitIdle();
    data_ = data;
    size_ = size;
    WakeAllConditionVariable(&changed_);
    ReleaseSRWLockExclusive(&lock_);
}

uint32_t CrcPipeline::Result() {
    AcquireSRWLockExclusive(&lock_);
    WaitIdle();
    const uint32_t crc = crc_;
    ReleaseSRWLockExclusive(&lock_);
    return crc;
}

void CrcPipeline::WaitIdle() {
    while (data_)
        SleepConditionVariableSRW(&changed_, &lock_, INFINITE, 0);
}

DWORD WINAPI CrcPipeline::HelperProc(void* self) {
    static_cast<CrcPipeline*>(self)->Helper();
    return 0;
}

void CrcPipeline::Helper() {
    AcquireSRWLockExclusive(&lock_);
    for (;;) {
        while (!data_ && !ending_)
            SleepConditionVariableSRW(&changed_, &lock_, INFINITE, 0);
        if (!data_)
            break;
        const void* data = data_;
        const size_t size = size_;
        // Only this thread writes crc_ while data_ is set, so the copy taken here stays the
        // block's start value.
        const uint32_t crc = crc_;
        // The block is read outside the lock, so the worker goes on moving the next one meanwhile.
        ReleaseSRWLockExclusive(&lock_);
        const uint32_t next = Crc32Update(crc, data, size);
        AcquireSRWLockExclusive(&lock_);
        crc_ = next;
        data_ = nullptr;
        WakeAllConditionVariable(&changed_);
    }
    ReleaseSRWLockExclusive(&lock_);
}
