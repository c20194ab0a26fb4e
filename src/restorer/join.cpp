#include "join.h"
#include "../common/Crc32.h"
#include "../common/FileHandle.h"
#include "part_set.h"
#include "pending_file.h"
#include "text.h"

#include <windows.h>

namespace {

// Room for a 512-byte name, the point and ten digits.
constexpr unsigned kPartNameCapacity = 530;

// Read-only and shared for reading, so parts on read-only media or held open by a viewer still restore.
FileHandle OpenPart(const char* fileName, unsigned index) {
    char name[kPartNameCapacity];
    TextBuilder partName(name, sizeof name);
    MakePartName(partName, fileName, index);
    return FileHandle(CreateFileA(partName.Text(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
}

// The fault of a part that the last call could not reach: missing, or there but not to be opened.
JoinOutcome PartNotReached(unsigned index) {
    unsigned long error = GetLastError();
    bool missing = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
    return MakeOutcome(missing ? JoinFault::PartMissing : JoinFault::PartUnopenable, index, error);
}

JoinFault SizeFaultToJoinFault(SizeFault fault) {
    switch (fault) {
        case SizeFault::Empty:
            return JoinFault::PartEmpty;
        case SizeFault::DiffersFromFirst:
            return JoinFault::PartWrongSize;
        case SizeFault::LastLarger:
            return JoinFault::PartLastLarger;
        case SizeFault::None:
            break;
    }
    return JoinFault::None;
}

// The restored file's name must be free and usable; nothing is created to find out.
JoinOutcome CheckTarget(const char* fileName) {
    if (GetFileAttributesA(fileName) != INVALID_FILE_ATTRIBUTES)
        return MakeOutcome(JoinFault::TargetExists, 0, ERROR_FILE_EXISTS);
    unsigned long error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND)
        return MakeOutcome(JoinFault::None, 0, 0);
    return MakeOutcome(JoinFault::TargetUncreated, 0, error);
}

// What the check before copying learns about the parts.
struct PartSizes {
    uint64_t first;
    uint64_t last;
    uint64_t total;
};

// Parts reach 4 GiB less a byte and files far more in both builds, whose size_t differs: every type that carries a
// size is 64-bit whatever the pointer size, and a block always fits the 32-bit counts of ReadFile and WriteFile.
static_assert(sizeof(PartSizes::first) == 8 && sizeof(PartSizes::total) == 8, "part sizes are 64-bit");
static_assert(sizeof(RecordedCheck::size) == 8 && sizeof(JoinOutcome::bytes) == 8, "file sizes are 64-bit");
static_assert(sizeof(LARGE_INTEGER::QuadPart) == 8, "the system's sizes are 64-bit");
static_assert(kJoinBufferSize <= 0xFFFFFFFFu && sizeof(DWORD) == 4, "a block fits one read and one write");

// Looks at every part's size before anything is created, so a part not copied yet leaves no trace. Only the
// attributes are read here (no handle is opened; a folder of a part's name reads as empty); a part that cannot be
// opened is found while copying, and the incomplete file is removed then.
JoinOutcome CheckParts(const char* fileName, unsigned count, PartSizes& sizes) {
    char name[kPartNameCapacity];
    sizes = PartSizes{0, 0, 0};
    for (unsigned i = 0; i < count; ++i) {
        TextBuilder partName(name, sizeof name);
        MakePartName(partName, fileName, i);
        WIN32_FILE_ATTRIBUTE_DATA attributes;
        if (!GetFileAttributesExA(partName.Text(), GetFileExInfoStandard, &attributes))
            return PartNotReached(i);
        const uint64_t size = (static_cast<uint64_t>(attributes.nFileSizeHigh) << 32) | attributes.nFileSizeLow;
        if (i == 0)
            sizes.first = size;
        sizes.last = size;
        JoinFault fault = SizeFaultToJoinFault(CheckPartSize(size, sizes.first, i, count));
        if (fault != JoinFault::None)
            return MakeOutcome(fault, i, 0);
        sizes.total += size; // at most 2^31 parts of less than 2^32 bytes: no overflow
    }
    return MakeOutcome(JoinFault::None, 0, 0);
}

// With a recorded size, the parts must add up to it; every part but the last already has the first's size, so a
// difference lies in the last part.
JoinOutcome CheckRecordedSize(unsigned count, uint64_t total, const RecordedCheck& check) {
    if (!check.present || total == check.size)
        return MakeOutcome(JoinFault::None, 0, 0);
    JoinOutcome outcome;
    if (count == 0) {
        outcome = MakeOutcome(JoinFault::NoPartsForSize, 0, 0);
        outcome.bytes = check.size;
    } else if (total < check.size) {
        outcome = MakeOutcome(JoinFault::LastPartShort, count - 1, 0);
        outcome.bytes = check.size - total;
    } else {
        outcome = MakeOutcome(JoinFault::LastPartLong, count - 1, 0);
        outcome.bytes = total - check.size;
    }
    return outcome;
}

// One copy under way: the buffer, the running CRC and how far it has come.
struct Copy {
    HANDLE target;
    void* buffer;
    unsigned bufferSize;
    bool checking;
    uint32_t crc;
    uint64_t done;
    uint64_t total;
    const JoinObserver& observer;
};

// Appends exactly `expected` bytes of the part to the target, through the buffer.
JoinOutcome AppendPart(Copy& copy, HANDLE part, unsigned index, uint64_t expected) {
    uint64_t remaining = expected;
    while (remaining != 0) {
        if (copy.observer.stopRequested(copy.observer.context))
            return MakeOutcome(JoinFault::Stopped, index, 0);
        const DWORD wanted = remaining < copy.bufferSize ? static_cast<DWORD>(remaining) : copy.bufferSize;
        DWORD got = 0;
        if (!ReadFile(part, copy.buffer, wanted, &got, nullptr))
            return MakeOutcome(JoinFault::PartUnreadable, index, GetLastError());
        if (got == 0)
            return MakeOutcome(JoinFault::PartChanged, index, 0);
        // Taken while the block is still in the processor's caches.
        if (copy.checking)
            copy.crc = Crc32Update(copy.crc, copy.buffer, got);
        DWORD put = 0;
        if (!WriteFile(copy.target, copy.buffer, got, &put, nullptr))
            return MakeOutcome(JoinFault::TargetUnwritten, index, GetLastError());
        if (put != got)
            return MakeOutcome(JoinFault::TargetUnwritten, index, ERROR_DISK_FULL);
        remaining -= got;
        copy.done += got;
        copy.observer.progress(copy.observer.context, copy.done, copy.total);
    }
    // A part that grew after the check would otherwise lose its tail silently.
    LARGE_INTEGER size;
    if (!GetFileSizeEx(part, &size))
        return MakeOutcome(JoinFault::PartUnreadable, index, GetLastError());
    if (static_cast<uint64_t>(size.QuadPart) != expected)
        return MakeOutcome(JoinFault::PartChanged, index, 0);
    return MakeOutcome(JoinFault::None, index, 0);
}

// Appends the parts in order; each must still hold the size the check found (the first part's, or the last's).
JoinOutcome CopyParts(Copy& copy, const char* fileName, unsigned count, const PartSizes& sizes) {
    for (unsigned i = 0; i < count; ++i) {
        FileHandle part = OpenPart(fileName, i);
        if (!part.IsOpen())
            return PartNotReached(i);
        JoinOutcome appended = AppendPart(copy, part.Get(), i, i + 1 == count ? sizes.last : sizes.first);
        if (appended.fault != JoinFault::None)
            return appended;
    }
    return MakeOutcome(JoinFault::None, 0, 0);
}

} // namespace

JoinOutcome JoinParts(const char* fileName, int storedCount, const RecordedCheck& check, const JoinObserver& observer,
                      void* buffer, unsigned bufferSize) {
    const unsigned count = PartsToJoin(storedCount);
    JoinOutcome outcome = CheckTarget(fileName);
    if (outcome.fault != JoinFault::None)
        return outcome;
    PartSizes sizes;
    outcome = CheckParts(fileName, count, sizes);
    if (outcome.fault != JoinFault::None)
        return outcome;
    outcome = CheckRecordedSize(count, sizes.total, check);
    if (outcome.fault != JoinFault::None)
        return outcome;

    PendingFile target;
    if (!target.Create())
        return MakeOutcome(JoinFault::TargetUncreated, 0, GetLastError());
    Copy copy = {target.Handle(), buffer, bufferSize, check.present, 0, 0, sizes.total, observer};
    observer.progress(observer.context, 0, sizes.total);
    outcome = CopyParts(copy, fileName, count, sizes);
    if (outcome.fault != JoinFault::None)
        return outcome; // the pending file goes with it
    if (check.present && copy.crc != check.crc)
        return MakeOutcome(JoinFault::Mismatch, 0, 0);

    if (!target.Close())
        return MakeOutcome(JoinFault::TargetUnwritten, count ? count - 1 : 0, GetLastError());
    if (!target.Publish(fileName)) {
        unsigned long error = GetLastError();
        bool exists = error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS;
        return MakeOutcome(exists ? JoinFault::TargetExists : JoinFault::TargetUncreated, 0, error);
    }
    outcome = MakeOutcome(JoinFault::None, 0, 0);
    outcome.verified = check.present;
    return outcome;
}
