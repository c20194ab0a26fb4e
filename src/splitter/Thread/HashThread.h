// The SHA-256 of a file being split, taken on a thread of its own from the blocks the worker has just written,
// so that the digest costs no time beyond the slower of copying and hashing.
#pragma once

#include "common/Sha256.h"
#include "winui/KernelHandle.h"

#include <windows.h>

#include <cstddef>

class HashThread {
public:
    HashThread() = default;
    // Waits for the block being hashed, if any, and ends the thread.
    ~HashThread();
    HashThread(const HashThread&) = delete;
    HashThread& operator=(const HashThread&) = delete;

    // Hands over size bytes at data to be hashed after those handed over before. It first waits until the block
    // handed over before is hashed, so the caller may refill that one once this returns, and must leave data
    // untouched until the next Hand or Finish returns. When no thread can be had the block is hashed here.
    void Hand(const void* data, size_t size);

    // Waits for the last block and gives the digest of every block since the previous Finish.
    Sha256Digest Finish();

private:
    static DWORD WINAPI Procedure(void* self) noexcept;
    void Run() noexcept;
    void WaitIdle();

    SRWLOCK lock_ = SRWLOCK_INIT;
    CONDITION_VARIABLE changed_ = CONDITION_VARIABLE_INIT;
    const void* data_ = nullptr; // the block handed over and not yet hashed
    size_t size_ = 0;
    bool quit_ = false;
    bool started_ = false; // a start was tried: thread_ holds it when it worked
    Sha256 sha_;
    winui::KernelHandle thread_;
};
