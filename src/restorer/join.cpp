#include "restorer/join.h"
#include "common/Crc32.h"
#include "common/FileHandle.h"
#include "restorer/part_set.h"
#include "restorer/pending_file.h"
#include "restorer/text.h"

#include <windows.h>

using restorer_image::BlockState;
using restorer_image::CheckData;

namespace {

// Kept out of the stack frames, which have no room for large arrays here. Only the restore's thread uses them.
wchar_t gPath[kPathCapacity];

// A part's full path: the folder, the file's name, a point and the index.
const wchar_t* PartPath(const wchar_t* folder, const wchar_t* fileName, unsigned index) {
    TextBuilder path(gPath, kPathCapacity);
    path.Add(folder);
    MakePartName(path, fileName, index);
    return path.Text();
}

// Read-only and shared for reading, so parts on read-only media or held open by a viewer still restore.
FileHandle OpenPart(const wchar_t* folder, const wchar_t* fileName, unsigned index) {
    return FileHandle(CreateFileW(PartPath(folder, fileName, index), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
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
JoinOutcome CheckTarget(const wchar_t* path) {
    if (GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES)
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
static_assert(sizeof(CheckData::size) == 8 && sizeof(JoinOutcome::bytes) == 8, "file sizes are 64-bit");
static_assert(sizeof(LARGE_INTEGER::QuadPart) == 8, "the system's sizes are 64-bit");
static_assert(kJoinBufferSize <= 0xFFFFFFFFu && sizeof(DWORD) == 4, "a block fits one read and one write");

// Looks at every part's size before anything is created, so a part not copied yet leaves no trace. Only the
// attributes are read here (no handle is opened; a folder of a part's name reads as empty); a part that cannot be
// opened is found while copying, and the incomplete file is removed then.
// With many parts this takes a while, so it heeds a stop request too.
JoinOutcome CheckParts(const wchar_t* folder, const wchar_t* fileName, unsigned count, const JoinObserver& observer,
                       PartSizes& sizes) {
    sizes = PartSizes{0, 0, 0};
    for (unsigned i = 0; i < count; ++i) {
        if (observer.stopRequested(observer.context))
            return MakeOutcome(JoinFault::Stopped, i, 0);
        WIN32_FILE_ATTRIBUTE_DATA attributes;
        if (!GetFileAttributesExW(PartPath(folder, fileName, i), GetFileExInfoStandard, &attributes))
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
// A recorded size that no set of these parts can have comes from damaged check data, not from a damaged part.
JoinOutcome CheckRecordedSize(unsigned count, const PartSizes& sizes, const CheckData& check) {
    const uint64_t total = sizes.total;
    if (check.state != BlockState::Present || total == check.size)
        return MakeOutcome(JoinFault::None, 0, 0);
    if (!RecordedSizeFitsParts(check.size, sizes.first, count))
        return MakeOutcome(JoinFault::CheckUnreadable, 0, 0);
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
JoinOutcome CopyParts(Copy& copy, const wchar_t* folder, const wchar_t* fileName, unsigned count,
                      const PartSizes& sizes) {
    for (unsigned i = 0; i < count; ++i) {
        FileHandle part = OpenPart(folder, fileName, i);
        if (!part.IsOpen())
            return PartNotReached(i);
        JoinOutcome appended = AppendPart(copy, part.Get(), i, i + 1 == count ? sizes.last : sizes.first);
        if (appended.fault != JoinFault::None)
            return appended;
    }
    return MakeOutcome(JoinFault::None, 0, 0);
}

// The folder's file system must be able to hold the whole file; FAT stops at 4 GiB less a byte, and finding that
// out after copying 4 GiB would waste the user's time. A file system that does not say is not held back.
JoinOutcome CheckDrive(const wchar_t* folder, uint64_t size) {
    TextBuilder path(gPath, kPathCapacity);
    path.Add(folder);
    // The folder itself, without its last backslash unless it is a drive's root.
    if (path.Length() > 1 && gPath[path.Length() - 1] == L'\\' && gPath[path.Length() - 2] != L':')
        gPath[path.Length() - 1] = 0;
    FileHandle handle(CreateFileW(gPath, FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    wchar_t fsName[MAX_PATH + 1];
    if (!handle.IsOpen() ||
        !GetVolumeInformationByHandleW(handle.Get(), nullptr, 0, nullptr, nullptr, nullptr, fsName, MAX_PATH + 1))
        return MakeOutcome(JoinFault::None, 0, 0);
    const uint64_t largest = LargestFileOn(fsName);
    if (largest == 0 || size <= largest)
        return MakeOutcome(JoinFault::None, 0, 0);
    JoinOutcome outcome = MakeOutcome(JoinFault::TooLargeForDrive, 0, 0);
    outcome.bytes = size;
    return outcome;
}

} // namespace

JoinOutcome JoinParts(const wchar_t* folder, const wchar_t* fileName, int storedCount, const CheckData& check,
                      const JoinObserver& observer, void* buffer, unsigned bufferSize) {
    if (check.state == BlockState::Unreadable)
        return MakeOutcome(JoinFault::CheckUnreadable, 0, 0);
    const unsigned count = PartsToJoin(storedCount);
    TextBuilder target(gPath, kPathCapacity);
    target.Add(folder).Add(fileName);
    if (!target.Fits())
        return MakeOutcome(JoinFault::TargetUncreated, 0, ERROR_FILENAME_EXCED_RANGE);
    JoinOutcome outcome = CheckTarget(gPath);
    if (outcome.fault != JoinFault::None)
        return outcome;
    PartSizes sizes;
    outcome = CheckParts(folder, fileName, count, observer, sizes);
    if (outcome.fault != JoinFault::None)
        return outcome;
    outcome = CheckRecordedSize(count, sizes, check);
    if (outcome.fault != JoinFault::None)
        return outcome;
    outcome = CheckDrive(folder, sizes.total);
    if (outcome.fault != JoinFault::None)
        return outcome;

    const bool checking = check.state == BlockState::Present;
    PendingFile pending;
    if (!pending.Create(folder))
        return MakeOutcome(JoinFault::TargetUncreated, 0, GetLastError());
    Copy copy = {pending.Handle(), buffer, bufferSize, checking, 0, 0, sizes.total, observer};
    observer.progress(observer.context, 0, sizes.total);
    outcome = CopyParts(copy, folder, fileName, count, sizes);
    if (outcome.fault != JoinFault::None)
        return outcome; // the pending file goes with it
    if (checking && copy.crc != check.crc)
        return MakeOutcome(JoinFault::Mismatch, 0, 0);

    TextBuilder path(gPath, kPathCapacity);
    path.Add(folder).Add(fileName);
    if (!pending.Publish(path.Text())) {
        unsigned long error = GetLastError();
        bool exists = error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS;
        return MakeOutcome(exists ? JoinFault::TargetExists : JoinFault::TargetUncreated, 0, error);
    }
    outcome = MakeOutcome(JoinFault::None, 0, 0);
    outcome.verified = checking;
    return outcome;
}
