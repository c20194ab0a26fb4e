// The restore engine's work: joining the parts in the current folder into a new file.
#pragma once

enum class JoinFault {
    None,
    PartMissing,     // no file of the part's name
    PartUnopenable,  // the part exists but cannot be opened for reading
    PartUnreadable,  // reading the part failed
    PartEmpty,       // a part of zero bytes
    PartWrongSize,   // a part other than the last differs from the first in size
    PartLastLarger,  // the last part is larger than the others
    PartChanged,     // the part's size changed between the check and the copy
    TargetExists,    // a file of the restored file's name is already there
    TargetUncreated, // the restored file cannot be created
    TargetUnwritten, // writing the restored file failed or fell short
};

struct JoinOutcome {
    JoinFault fault;
    unsigned part;       // the part concerned, for the Part* faults
    unsigned long error; // the system's error code, 0 when the fault is the engine's own finding
};

// The size of the one copy buffer, whatever the part size: memory stays small and a 32-bit process
// never runs out of address space; 1 MiB moves a lot per call yet stays near the processor caches.
constexpr unsigned kJoinBufferSize = 1u << 20;

// Joins the parts named fileName.0 .. fileName.<count-1> into the new file fileName, copying through buffer.
// Every part is checked before anything is created; on a failure after creation the incomplete file is removed.
// A stored count of 0 or less makes an empty file.
JoinOutcome JoinParts(const char* fileName, int storedCount, void* buffer, unsigned bufferSize);
