#include "join.h"
#include "../common/FileHandle.h"
#include "part_set.h"
#include "text.h"

namespace {

// Room for a 512-byte name, the point and ten digits.
constexpr unsigned kPartNameCapacity = 530;

JoinOutcome Outcome(JoinFault fault, unsigned part, unsigned long error) {
    JoinOutcome outcome;
    outcome.fault = fault;
    outcome.part = part;
    outcome.error = error;
    return outcome;
}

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
    return Outcome(missing ? JoinFault::PartMissing : JoinFault::PartUnopenable, index, error);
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

// Looks at every part's size before anything is created, so a part not copied yet leaves no trace. Only the
// attributes are read here (no handle is opened; a folder of a part's name reads as empty); a part that cannot be
// opened is found while copying, and the incomplete file is removed then.
JoinOutcome CheckParts(const char* fileName, unsigned count, unsigned long long& firstSize,
                       unsigned long long& lastSize) {
    char name[kPartNameCapacity];
    for (unsigned i = 0; i < count; ++i) {
        TextBuilder partName(name, sizeof name);
        MakePartName(partName, fileName, i);
        WIN32_FILE_ATTRIBUTE_DATA attributes;
        if (!GetFileAttributesExA(partName.Text(), GetFileExInfoStandard, &attributes))
            return PartNotReached(i);
        unsigned long long size =
            (static_cast<unsigned long long>(attributes.nFileSizeHigh) << 32) | attributes.nFileSizeLow;
        if (i == 0)
            firstSize = size;
        lastSize = size;
        JoinFault fault = SizeFaultToJoinFault(CheckPartSize(size, firstSize, i, count));
        if (fault != JoinFault::None)
            return Outcome(fault, i, 0);
    }
    return Outcome(JoinFault::None, 0, 0);
}

// Appends exactly `expected` bytes of the part to the target, through the buffer.
JoinOutcome AppendPart(HANDLE target, HANDLE part, unsigned index, unsigned long long expected, void* buffer,
                       unsigned bufferSize) {
    unsigned long long remaining = expected;
    while (remaining != 0) {
        DWORD wanted = remaining < bufferSize ? static_cast<DWORD>(remaining) : bufferSize;
        DWORD got = 0;
        if (!ReadFile(part, buffer, wanted, &got, nullptr))
            return Outcome(JoinFault::PartUnreadable, index, GetLastError());
        if (got == 0)
            return Outcome(JoinFault::PartChanged, index, 0);
        DWORD put = 0;
        if (!WriteFile(target, buffer, got, &put, nullptr))
            return Outcome(JoinFault::TargetUnwritten, index, GetLastError());
        if (put != got)
            return Outcome(JoinFault::TargetUnwritten, index, ERROR_DISK_FULL);
        remaining -= got;
    }
    // A part that grew after the check would otherwise lose its tail silently.
    LARGE_INTEGER size;
    if (!GetFileSizeEx(part, &size))
        return Outcome(JoinFault::PartUnreadable, index, GetLastError());
    if (static_cast<unsigned long long>(size.QuadPart) != expected)
        return Outcome(JoinFault::PartChanged, index, 0);
    return Outcome(JoinFault::None, index, 0);
}

// Appends the parts in order; each must still hold the size the check found (the first part's, or the last's).
JoinOutcome CopyParts(HANDLE target, const char* fileName, unsigned count, unsigned long long firstSize,
                      unsigned long long lastSize, void* buffer, unsigned bufferSize) {
    for (unsigned i = 0; i < count; ++i) {
        FileHandle part = OpenPart(fileName, i);
        if (!part.IsOpen()) {
            return PartNotReached(i);
        }
        JoinOutcome appended =
            AppendPart(target, part.Get(), i, i + 1 == count ? lastSize : firstSize, buffer, bufferSize);
        if (appended.fault != JoinFault::None)
            return appended;
    }
    return Outcome(JoinFault::None, 0, 0);
}

} // namespace

JoinOutcome JoinParts(const char* fileName, int storedCount, void* buffer, unsigned bufferSize) {
    unsigned count = PartsToJoin(storedCount);
    unsigned long long firstSize = 0, lastSize = 0;
    JoinOutcome checked = CheckParts(fileName, count, firstSize, lastSize);
    if (checked.fault != JoinFault::None)
        return checked;

    // CREATE_NEW: a file already there is never opened, truncated or overwritten.
    FileHandle target(CreateFileA(fileName, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  CREATE_NEW, FILE_ATTRIBUTE_ARCHIVE, nullptr));
    if (!target.IsOpen()) {
        unsigned long error = GetLastError();
        bool exists = error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS;
        return Outcome(exists ? JoinFault::TargetExists : JoinFault::TargetUncreated, 0, error);
    }

    JoinOutcome copied = CopyParts(target.Get(), fileName, count, firstSize, lastSize, buffer, bufferSize);
    if (copied.fault == JoinFault::None && !target.Close())
        copied = Outcome(JoinFault::TargetUnwritten, count ? count - 1 : 0, GetLastError());
    if (copied.fault != JoinFault::None) {
        // The file is ours (CREATE_NEW) and incomplete: leave nothing that looks like a restored file.
        target.Close();
        DeleteFileA(fileName);
    }
    return copied;
}
