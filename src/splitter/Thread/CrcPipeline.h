// The CRC-32 of a file that is being copied block by block, computed on a thread of its own while the worker
// moves the next block, so that on a machine with a second core the check costs the copy nothing.
#pragma once

#include "winui/KernelHandle.h"

#include <windows.h>

#include <cstddef>
#include <cstdint>

class CrcPipeline {
public:
    // Starts the helper thread. Without one (it could not be made) the blocks are taken on the caller's thread.
    CrcPipeline();
    // Lets the helper finish what it holds and end.
    ~CrcPipeline();
    CrcPipeline(const CrcPipeline&) = delete;
    CrcPipeline& operator=(const CrcPipeline&) = delete;

    // A new file: the CRC of no bytes. Waits for the block the helper still holds.
    void Restart();
    // Hands the next block of the file. Waits until the helper is done with the block handed before, so the
    // caller may reuse that block's memory once this returns, and must leave this one untouched until the next
    // call of Add, Restart or Result.
    void Add(const void* data, size_t size);
    // The CRC of every block handed since the last Restart, once the helper is done with them.
    uint32_t Result();

    bool Threaded() const { return thread_.IsOpen(); }

private:
    static DWORD WINAPI HelperProc(void* self);
    void Helper();
    void WaitIdle(); // with lock_ held

    SRWLOCK lock_ = SRWLOCK_INIT;
    CONDITION_VARIABLE changed_ = CONDITION_VARIABLE_INIT;
    winui::KernelHandle thread_;
    const void* data_ = nullptr; // the block the helper is to take; nullptr when it holds none
    size_t size_ = 0;
    bool ending_ = false;
    uint32_t crc_ = 0;
};
