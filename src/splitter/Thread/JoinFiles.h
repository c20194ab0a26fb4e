// The join: the parts of a set written into one new file in a destination folder, checked against the set's check,
// and given its name only once whole and, where a check exists, proven identical. Synchronous and free of any
// window: it runs on whatever thread calls it, the "Unir" page's worker or the console.
#pragma once

#include "splitter/Thread/JoinControl.h"
#include "splitter/Thread/JoinSet.h"

#include <windows.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// How a join ended.
enum class JoinEnd {
    Verified,         // the file is there and its SHA-256 or CRC-32 equals the set's check
    Unproven,         // the file is there, complete by its size, but no check could prove it identical
    Damaged,          // the joined bytes fail the check (or the recorded size): nothing is kept
    NotWhole,         // the set has problems (JoinSet::Whole is false): nothing was written
    TargetExists,     // a file of the joined name is already in the destination: never opened, nothing written
    NoRoom,           // the destination has less free space than the file's size: nothing written
    TooLargeForDrive, // the destination's file system cannot hold a file that large (FAT: 4 GiB less a byte)
    Failed,           // operation, path and error say what; nothing is kept
    Stopped,          // a stop request was obeyed; nothing is kept
};

// The step that failed, for JoinEnd::Failed.
enum class JoinOperation {
    None,
    AllocateBuffer,
    CreateTemporary, // the temporary file in the destination
    OpenPart,
    ReadPart,
    PartChanged,  // a part's size is no longer the one found (error ERROR_FILE_INVALID)
    WriteTarget,  // the temporary file
    FinishTarget, // flushing or closing it
    RenameTarget, // giving it its name
};

struct JoinResult {
    JoinEnd end = JoinEnd::Failed;
    JoinCheckSource check = JoinCheckSource::SizeOnly; // the check that was used
    std::string target;                                // the joined file's full path
    uint64_t size = 0;                                 // the joined file's size (the parts' sum)
    uint64_t room = 0; // NoRoom: the free bytes there; TooLargeForDrive: the largest file there
    JoinOperation operation = JoinOperation::None; // Failed
    std::string path;                              // Failed: the file the operation worked on
    DWORD error = 0;                               // Failed: the Win32 error code
    std::string leftBehind;                        // a temporary file that could not be removed (normally empty)
};

// Called on the joining thread after every block: the bytes written so far and the total.
using JoinProgress = std::function<void(uint64_t done, uint64_t total)>;

// The bytes of one read and one write; a pause or a stop is seen between two.
constexpr DWORD kJoinBlockSize = 1024 * 1024;

// Joins set into destination (a folder, with or without its final backslash) as destination + set.fileName.
// Every check that can be made beforehand is: the set is whole, the name is free, the drive can hold the file and
// has room for it. The file is written under a temporary name there, checked, and renamed without replacing
// anything; on every other end nothing is left. progress may be empty.
JoinResult JoinFiles(const JoinSet& set, const std::string& destination, JoinControl& control,
                     const JoinProgress& progress);

// The destination's checks alone (name free, file system, free space), as JoinFiles makes them before writing:
// nothing when they pass, otherwise the result that refuses the join. For a page or a console that warns first.
std::optional<JoinResult> CheckJoinDestination(const JoinSet& set, const std::string& destination);
