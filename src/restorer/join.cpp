#include "join.h"
#include "file_handle.h"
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

// Opens part `index` and checks its size against the set; part 0 sets firstSize.
JoinOutcome OpenCheckedPart(const char* fileName, unsigned index, unsigned count, unsigned long long& firstSize,
                            FileHandle& part, unsigned long long& size) {
    part = OpenPart(fileName, index);
    if (!part.IsOpen()) {
        unsigned long error = GetLastError();
        bool missing = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
        return Outcome(missing ? JoinFault::PartMissing : JoinFault::PartUnopenable, index, error);
    }
    LARGE_INTEGER bytes;
    if (!GetFileSizeEx(part.Get(), &bytes))
        return Outcome(JoinFault::PartUnreadable, index, GetLastError());
    size = static_cast<unsigned long long>(bytes.QuadPart);
    if (index == 0)
        firstSize = size;
    return Outcome(SizeFaultToJoinFault(CheckPartSize(size, firstSize, index, count)), index, 0);
}

// Opens every part and checks its size before anything is created, so a missing part leaves no trace.
JoinOutcome CheckParts(const char* fileName, unsigned count, unsigned long long& firstSize) {
    for (unsigned i = 0; i < count; ++i) {
        FileHandle part;
        unsigned long long size;
        JoinOutcome checked = OpenCheckedPart(fileName, i, count, firstSize, part, size);
        if (checked.fault != JoinFault::None)
            return checked;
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

JoinOutcome CopyParts(HANDLE target, const char* fileName, unsigned count, unsigned long long firstSize, void* buffer,
                      unsigned bufferSize) {
    for (unsigned i = 0; i < count; ++i) {
        FileHandle part;
        unsigned long long size;
        unsigned long long checkedFirst = firstSize;
        JoinOutcome opened = OpenCheckedPart(fileName, i, count, checkedFirst, part, size);
        if (opened.fault == JoinFault::None && checkedFirst != firstSize)
            opened.fault = JoinFault::PartChanged;
        if (opened.fault != JoinFault::None)
            return opened;
        JoinOutcome appended = AppendPart(target, part.Get(), i, size, buffer, bufferSize);
        if (appended.fault != JoinFault::None)
            return appended;
    }
    return Outcome(JoinFault::None, 0, 0);
}

} // namespace

JoinOutcome JoinParts(const char* fileName, int storedCount, void* buffer, unsigned bufferSize) {
    unsigned count = PartsToJoin(storedCount);
    unsigned long long firstSize = 0;
    JoinOutcome checked = CheckParts(fileName, count, firstSize);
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

    JoinOutcome copied = CopyParts(target.Get(), fileName, count, firstSize, buffer, bufferSize);
    if (copied.fault == JoinFault::None && !target.Close())
        copied = Outcome(JoinFault::TargetUnwritten, count ? count - 1 : 0, GetLastError());
    if (copied.fault != JoinFault::None) {
        // The file is ours (CREATE_NEW) and incomplete: leave nothing that looks like a restored file.
        target.Close();
        DeleteFileA(fileName);
    }
    return copied;
}
