// The restore engine's work: joining the parts in the current folder into a new file, and proving it whole when
// the splitter recorded the file's size and CRC-32.
#pragma once

#include <stdint.h>

#include "common/RestorerImage.h"

enum class JoinFault {
    None,
    PartMissing,      // no file of the part's name
    PartUnopenable,   // the part exists but cannot be opened for reading
    PartUnreadable,   // reading the part failed
    PartEmpty,        // a part of zero bytes
    PartWrongSize,    // a part other than the last differs from the first in size
    PartLastLarger,   // the last part is larger than the others
    PartChanged,      // the part's size changed between the check and the copy
    LastPartShort,    // the parts hold fewer bytes than the recorded size: the last one was cut short
    LastPartLong,     // the parts hold more bytes than the recorded size: the last one is too long
    NoPartsForSize,   // no part to join, yet the recorded file had bytes
    TargetExists,     // a file of the restored file's name is already there
    TargetUncreated,  // the restored file cannot be created
    TargetUnwritten,  // writing the restored file failed or fell short
    Mismatch,         // the joined bytes are not the recorded file's: a part is damaged
    Stopped,          // the user stopped the restore
    NoMemory,         // no room for the copy buffer
    NotStarted,       // the restore's thread could not be started
    Unpatched,        // the restorer was never filled in: it names no file
    CheckUnreadable,  // the check block has its marker but cannot be read, or its size does not fit the parts
    NameUnreadable,   // the name block has its marker but cannot be read
    TooLargeForDrive, // the folder's file system cannot hold a file of the restored size
};

struct JoinOutcome {
    JoinFault fault;
    unsigned part;       // the part concerned, for the Part* and LastPart* faults
    unsigned long error; // the system's error code, 0 when the fault is the engine's own finding
    uint64_t bytes;      // LastPartShort, LastPartLong, NoPartsForSize: how many bytes are missing or too many;
                         // TooLargeForDrive: the restored file's size
    bool verified;       // on success: the file matched the recorded size and CRC-32
};

// How the copy tells how far it has come and learns that it is to stop. Both are called on the copying thread,
// between two blocks.
struct JoinObserver {
    void* context;
    void (*progress)(void* context, uint64_t done, uint64_t total);
    bool (*stopRequested)(void* context);
};

// The size of the one copy buffer, whatever the part size: memory stays small and a 32-bit process never runs
// out of address space, and each block is still in the processor's caches when its CRC is taken.
constexpr unsigned kJoinBufferSize = 1u << 20;

// Joins the parts named fileName.0 .. fileName.<count-1> in folder (the "\\?\" form, ending with a backslash)
// into the new file fileName there, copying through buffer. Everything that can be checked beforehand is, before
// anything is created: the check data can be read, the name is free, every part is there and of a fitting size,
// their sum is the recorded size, and the folder's file system can hold a file that large. The file is written
// under a temporary name and takes its own only once complete and, with a recorded CRC-32, proven equal;
// otherwise nothing is left. A stored count of 0 or less makes an empty file.
JoinOutcome JoinParts(const wchar_t* folder, const wchar_t* fileName, int storedCount,
                      const restorer_image::CheckData& check, const JoinObserver& observer, void* buffer,
                      unsigned bufferSize);

// An outcome with only its fault, part and error set.
inline JoinOutcome MakeOutcome(JoinFault fault, unsigned part, unsigned long error) {
    JoinOutcome outcome;
    outcome.fault = fault;
    outcome.part = part;
    outcome.error = error;
    outcome.bytes = 0;
    outcome.verified = false;
    return outcome;
}
