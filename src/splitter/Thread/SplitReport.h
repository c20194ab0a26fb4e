// What one split run did, kept by the worker for whoever looks at the run once it has ended.
#pragma once

#include "splitter/Thread/EntryNames.h"

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

// The step of the run that failed.
enum class SplitOperation {
    StartWorker,   // the worker thread could not be started
    Prompt,        // the destination question could not be shown
    FindFolder,    // the source's own folder, asked for by a Yes, could not be found
    MeasureSource, // the source's size could not be read
    ParsePartSize, // the row's part size is not a number, or not a whole byte count from 1 to 4 GiB - 1
    TooManyParts,  // the file would need more parts than a restorer counts
    AllocateBuffer,
    CreatePart,
    ReadSource,    // includes a read that delivered fewer bytes than measured
    SourceChanged, // the source's size or last-write time differs after the last part from before the first
    WritePart,
    ClosePart,
    CloseSource,
    EmitRestorer,
    WriteChecksum, // the SHA-256 line beside the parts
    WriteJoiner,   // one of the two scripts that join the parts without the restorer
    Unexpected,    // anything else that ended the worker
};

struct SplitFailure {
    SplitOperation operation = SplitOperation::Unexpected;
    std::string path; // the file the operation was working on
    DWORD error = 0;  // the Win32 error code
};

enum class EntryOutcome {
    Split,            // every part and the restorer were written
    SkippedNoFolder,  // the user chose no folder and declined the source's own folder
    SkippedNotOpened, // the source could not be opened; error holds the Win32 code
    SkippedRefused,   // a name the entry would write cannot be written there, or is taken (refusal); nothing
                      // was written
    Stopped,          // a stop request ended the run while this entry's parts were being written
    Failed,           // the run's failure happened on this entry
};

struct EntryReport {
    std::string path;   // the row's caption
    std::string folder; // the destination folder, with its final backslash, once settled
    EntryOutcome outcome = EntryOutcome::Failed;
    int partCount = 0;   // parts completely written; only these stay on disk
    DWORD error = 0;     // for SkippedNotOpened and SkippedRefused
    NameRefusal refusal; // for SkippedRefused
    // The part that was being written when the run ended (a stop or a failure). It is removed, so that only
    // whole parts stay, unless the removal failed too (incompleteLeft).
    std::string incompletePart;
    bool incompleteLeft = false;
};

enum class SplitEnd {
    Completed, // every row was taken
    Cancelled, // the user answered Cancel to the destination question
    Stopped,   // a stop request was obeyed at a check point
    Failed,    // see failure
};

struct SplitReport {
    SplitEnd end = SplitEnd::Failed;
    int rowCount = 0;                    // rows in the batch list when the run started
    std::vector<EntryReport> entries;    // one per row taken, in list order; rows never reached have none
    std::optional<SplitFailure> failure; // set when end is Failed
};
