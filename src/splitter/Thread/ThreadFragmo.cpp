#include "splitter/Thread/ThreadFragmo.h"

#include "common/Crc32.h"
#include "common/FileHandle.h"
#include "splitter/Messages.h"
#include "splitter/Thread/EntryNames.h"
#include "splitter/Thread/PartFile.h"
#include "splitter/Thread/PartNaming.h"
#include "splitter/Thread/PartTable.h"
#include "splitter/Thread/Sidecars.h"
#include "splitter/Thread/SourceFile.h"
#include "splitter/Thread/TakenNames.h"
#include "winui/ProgressBar.h"
#include "winui/UiDispatcher.h"
#include "winui/Utf8.h"

#include <algorithm>
#include <new>
#include <type_traits>

namespace {

// Sizes, byte counts and offsets that can pass 2 GiB are 64-bit here. The tests run a 64-bit build and the
// shipped one is 32-bit, so the build itself checks what a test there cannot.
using ByteCount = int64_t;
static_assert(sizeof(ByteCount) == 8 && std::is_signed_v<ByteCount>, "byte counts are 64-bit signed");
static_assert(sizeof(LARGE_INTEGER::QuadPart) == 8, "file sizes are read in 64 bits");
static_assert(kMaxWholePartSize <= 0xFFFFFFFFll, "a part is at most the largest file FAT32 holds");
static_assert(kMaxPartCount == 0x7FFFFFFF, "the part count is the restorer's 32-bit signed count");
static_assert(TThreadFragmo::kCopyBlockSize <= 0x7FFFFFFF, "one block fits a single read and write");

winui::UiDispatcher& DispatcherOf(const SplitWorkerOptions& options) {
    return options.ui ? *options.ui : winui::UiDispatcher::Main();
}

// The folder of the source itself, for a Yes to the destination question; nothing (the error in GetLastError)
// when it cannot be found. A path without a backslash is relative to the current folder, never a drive's root.
std::optional<std::string> SourceFolder(const std::string& path) {
    std::string folder = FolderOf(path);
    if (!folder.empty())
        return folder;
    std::wstring wide = winui::Widen(path);
    // The longest path the system has room for, even in its long form.
    if (wide.size() >= 32767) {
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return std::nullopt;
    }
    DWORD length = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    std::wstring full(length, L'\0');
    if (length != 0)
        length = GetFullPathNameW(wide.c_str(), length, full.data(), nullptr);
    full.resize(length);
    std::string folder8 = FolderOf(winui::Narrow(full));
    if (length == 0 || folder8.empty()) {
        if (length != 0)
            SetLastError(ERROR_BAD_PATHNAME);
        return std::nullopt;
    }
    return folder8;
}

// What a file looked like when its cut began: a change of either means it was written to meanwhile.
struct SourceStamp {
    ByteCount size = 0;
    FILETIME lastWrite{};
    bool operator==(const SourceStamp& other) const {
        return size == other.size && lastWrite.dwLowDateTime == other.lastWrite.dwLowDateTime &&
               lastWrite.dwHighDateTime == other.lastWrite.dwHighDateTime;
    }
};

// False (the error in GetLastError) when the system cannot tell.
bool StampOf(HANDLE file, SourceStamp& stamp) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(file, &info))
        return false;
    stamp.size = static_cast<ByteCount>((static_cast<uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow);
    stamp.lastWrite = info.ftLastWriteTime;
    return true;
}

// Sets a flag for as long as it lives.
class FlagScope {
public:
    explicit FlagScope(std::atomic<bool>& flag) : flag_(flag) { flag_ = true; }
    ~FlagScope() { flag_ = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    std::atomic<bool>& flag_;
};

} // namespace

TThreadFragmo::TThreadFragmo(winui::ListView& listView, winui::ProgressBar& progressBar, SplitWorkerOptions options)
    : winui::Thread(DispatcherOf(options)), FProgressBar(&progressBar),
      FListViewRows(std::make_unique<ListViewRows>(listView)), FRows(FListViewRows.get()),
      FOptions(std::move(options)) {
    Setup();
}

TThreadFragmo::TThreadFragmo(SplitRows& rows, winui::ProgressBar& progressBar, SplitWorkerOptions options)
    : winui::Thread(DispatcherOf(options)), FProgressBar(&progressBar), FRows(&rows), FOptions(std::move(options)) {
    Setup();
}

void TThreadFragmo::Setup() {
    if (!FOptions.prompts) {
        FUiPrompts = std::make_unique<UiSplitPrompts>(Ui(), [this] { return Terminated(); });
        FOptions.prompts = FUiPrompts.get();
    }
    if (!FOptions.emitRestorer)
        FOptions.emitRestorer = EmitRestorer;
    if (!FOptions.writeSidecars)
        FOptions.writeSidecars = WriteSidecars;
    if (FOptions.startThread)
        SetStarter(FOptions.startThread);
    if (FOptions.stopAsked)
        Terminate();
    FProgress = std::make_unique<winui::ProgressFeed>(*FProgressBar, Ui(), winui::ProgressFeed::kDefaultIntervalMs,
                                                      FOptions.standing);
}

TThreadFragmo::~TThreadFragmo() = default;

void TThreadFragmo::Execute() {
    // Whatever escapes the run (a failed allocation of a text) ends it as a failure, never silently.
    try {
        SplitAll();
    } catch (...) {
        FReport.end = SplitEnd::Failed;
        FReport.failure = SplitFailure{SplitOperation::Unexpected, std::string(), ERROR_NOT_ENOUGH_MEMORY};
    }
    FHash.reset(); // waits for the block it may still be hashing after a stop or a failure
    FProgress->Flush();
}

void TThreadFragmo::OnStartFailed(DWORD error) {
    FReport = SplitReport{};
    FReport.rowCount = FRows->RowCount();
    FReport.end = SplitEnd::Failed;
    FReport.failure = SplitFailure{SplitOperation::StartWorker, std::string(), error};
}

bool TThreadFragmo::CheckPointAt(SplitProbe::Point point, int row, int part, int64_t bytes) {
    if (FOptions.probe)
        FOptions.probe(SplitProbe{point, row, part, bytes});
    // A paused worker may wait long: the bar shows where it stands first.
    if (PauseRequested())
        FProgress->Flush();
    return CheckPoint();
}

bool TThreadFragmo::Fail(SplitOperation operation, const std::string& path, DWORD error) {
    FReport.end = SplitEnd::Failed;
    FReport.failure = SplitFailure{operation, path, error};
    return false;
}

TThreadFragmo::CopyEnd TThreadFragmo::Failed(SplitOperation operation, const std::string& path, DWORD error) {
    Fail(operation, path, error);
    return CopyEnd::Failed;
}

void TThreadFragmo::SplitAll() {
    FReport = SplitReport{};
    FReport.rowCount = FRows->RowCount();
    // The whole run's bytes as the list counted them when each file was added; each entry puts its own right
    // once it has measured its file, or takes its bytes out when it is passed over.
    FListedSizes.assign(static_cast<size_t>(FReport.rowCount), 0);
    ByteCount listed = 0;
    for (int row = 0; row < FReport.rowCount; ++row) {
        const ByteCount size = FRows->ListedSize(row);
        FListedSizes[static_cast<size_t>(row)] = size > 0 ? size : 0;
        listed += FListedSizes[static_cast<size_t>(row)];
    }
    FProgress->SetJob(FReport.rowCount, listed);
    for (int row = 0; row < FReport.rowCount; ++row) {
        if (!CheckPointAt(SplitProbe::Point::RowStart, row, 0)) {
            FReport.end = SplitEnd::Stopped;
            return;
        }
        FProgress->SetJobStep(row + 1);
        EntryReport entry;
        bool goOn = SplitEntry(row, entry);
        FReport.entries.push_back(entry);
        if (FOptions.entryDone)
            FOptions.entryDone(FReport);
        if (!goOn)
            return;
    }
    FReport.end = SplitEnd::Completed;
}

struct TThreadFragmo::EntryWork {
    int row = 0;
    std::string path;        // the row's caption
    std::string fileName;    // its last component
    std::string destination; // the folder that receives the parts, with its final backslash
    FileHandle source;
    SourceStamp before;     // the source as it was measured, before the first part
    ByteCount counted = 0;  // the bytes the whole run's total counts for this entry
    ByteCount partSize = 0; // every part but the last has these bytes
    int parts = 0;          // parts written
    uint32_t crc = 0;       // of the bytes written so far
};

// One row: where it goes, its parts, and then what makes it whole. Returns false when the run ends with it
// (FReport.end says why).
bool TThreadFragmo::SplitEntry(int row, EntryReport& entry) {
    EntryWork work;
    work.row = row;
    work.path = FRows->Path(row);
    work.fileName = FileNameOf(work.path);
    entry.path = work.path;
    work.counted = FListedSizes[static_cast<size_t>(row)];
    Flow flow = ChooseDestination(work, entry);
    if (flow == Flow::Next)
        flow = OpenSource(work, entry);
    if (flow == Flow::NextRow)
        FProgress->AdjustJobTotal(-work.counted);
    if (flow != Flow::Next)
        return flow == Flow::NextRow;
    return CutParts(work, entry) && SealEntry(work, entry);
}

// The folder browser, and the question when it is cancelled.
TThreadFragmo::Flow TThreadFragmo::ChooseDestination(EntryWork& work, EntryReport& entry) {
    std::optional<std::string> folder;
    int answer = IDOK;
    {
        // Nothing of the row is open yet, and every earlier part is closed.
        FlagScope prompting(FPrompting);
        folder = FOptions.prompts->ChooseFolder(MessageWith(Message::ChooseFolder, work.fileName));
        if (!folder)
            answer = FOptions.prompts->AskNoFolder();
    }
    // A stop asked for while a prompt was up is obeyed before anything else of the row is done, whatever the
    // answer was: the program may be ending.
    if (Terminated()) {
        FReport.end = SplitEnd::Stopped;
        entry.outcome = EntryOutcome::Stopped;
        return Flow::EndRun;
    }
    if (!folder) {
        switch (answer) {
            case IDYES:
                folder = SourceFolder(work.path);
                if (!folder) {
                    Fail(SplitOperation::FindFolder, work.path, GetLastError());
                    return Flow::EndRun;
                }
                break;
            case IDNO:
                entry.outcome = EntryOutcome::SkippedNoFolder;
                return Flow::NextRow;
            case IDCANCEL:
                FReport.end = SplitEnd::Cancelled;
                entry.outcome = EntryOutcome::SkippedNoFolder;
                return Flow::EndRun;
            default: // the box could not be shown: the UI thread or its window is gone
                Fail(SplitOperation::Prompt, work.path, ERROR_INVALID_WINDOW_HANDLE);
                return Flow::EndRun;
        }
    }
    work.destination = WithTrailingBackslash(*folder);
    entry.folder = work.destination;
    return Flow::Next;
}

// Opens and measures the source and settles the part size; refuses the row, with nothing written, when a name
// it would write cannot be written in its destination or is already taken there.
TThreadFragmo::Flow TThreadFragmo::OpenSource(EntryWork& work, EntryReport& entry) {
    if (!OpenSourceFile(work.path, work.source)) {
        entry.outcome = EntryOutcome::SkippedNotOpened;
        entry.error = GetLastError();
        return Flow::NextRow;
    }
    FProgress->SetPosition(0);
    if (!StampOf(work.source.Get(), work.before)) {
        Fail(SplitOperation::MeasureSource, work.path, GetLastError());
        return Flow::EndRun;
    }
    FProgress->SetMaximum(work.before.size);
    FProgress->AdjustJobTotal(work.before.size - work.counted);
    work.counted = work.before.size;

    const CarriedPartSize partSize = ReadCarriedPartSize(FRows->PartSizeText(work.row));
    if (partSize.wholeBytes == 0) {
        Fail(SplitOperation::ParsePartSize, work.path, ERROR_INVALID_DATA);
        return Flow::EndRun;
    }
    work.partSize = partSize.wholeBytes;
    // The list counted the parts when the file was added; the file may have grown since.
    const ByteCount partCount = PartCount(work.before.size, work.partSize);
    if (partCount > kMaxPartCount) {
        Fail(SplitOperation::TooManyParts, work.path, ERROR_FILE_TOO_LARGE);
        return Flow::EndRun;
    }
    if (std::optional<NameRefusal> refusal = CheckEntryNames(work.destination, work.fileName, partCount)) {
        entry.outcome = EntryOutcome::SkippedRefused;
        entry.error = ERROR_FILENAME_EXCED_RANGE;
        entry.refusal = *refusal;
        return Flow::NextRow;
    }
    // No part, restorer or file beside them is ever written over a file of the user's (or a later entry's source).
    if (std::optional<std::string> taken = ExistingEntryFile(work.destination, work.fileName, partCount)) {
        entry.outcome = EntryOutcome::SkippedRefused;
        entry.error = ERROR_FILE_EXISTS;
        entry.refusal = NameRefusal{NameProblem::Exists, *taken};
        return Flow::NextRow;
    }
    return Flow::Next;
}

// Writes every part of the source. Returns false when the run ends on the way; only whole parts stay then.
bool TThreadFragmo::CutParts(EntryWork& work, EntryReport& entry) {
    const std::string baseName = work.destination + work.fileName;
    const ByteCount size = work.before.size;
    ByteCount done = 0;
    while (done < size) {
        const int n = work.parts;
        if (!CheckPointAt(SplitProbe::Point::PartStart, work.row, n)) {
            FReport.end = SplitEnd::Stopped;
            entry.outcome = EntryOutcome::Stopped;
            return false;
        }
        // The buffer comes before the first part, so a failed allocation leaves nothing behind.
        if (!FBuffer) {
            FBuffer.reset(new (std::nothrow) char[2 * kCopyBlockSize]);
            FHash.reset(new (std::nothrow) HashThread);
            if (!FBuffer || !FHash)
                return Fail(SplitOperation::AllocateBuffer, work.path, ERROR_NOT_ENOUGH_MEMORY);
        }
        const std::string partPath = PartFileName(baseName, n);
        PartFile part(partPath);
        if (!part.IsOpen())
            return Fail(SplitOperation::CreatePart, partPath, GetLastError());
        const ByteCount length = std::min(work.partSize, size - done);
        CopyEnd copied = CopyPart(work.source.Get(), part.Get(), partPath, work.path, work.row, n, length, work.crc);
        if (copied == CopyEnd::Done && !part.Complete()) {
            Fail(SplitOperation::ClosePart, partPath, GetLastError());
            copied = CopyEnd::Failed;
        }
        if (copied != CopyEnd::Done) {
            entry.incompletePart = partPath;
            entry.incompleteLeft = !part.Discard();
            if (copied == CopyEnd::Stopped) {
                FReport.end = SplitEnd::Stopped;
                entry.outcome = EntryOutcome::Stopped;
            }
            return false;
        }
        done += length;
        work.parts = n + 1;
        entry.partCount = work.parts;
        if (FOptions.probe)
            FOptions.probe(SplitProbe{SplitProbe::Point::PartDone, work.row, n, length});
    }
    return true;
}

// After the last part: the source must still be the file that was measured, then the restorer is written.
bool TThreadFragmo::SealEntry(EntryWork& work, EntryReport& entry) {
    FProgress->Flush();
    // A source written to while it was read (grown, or changed in place) is no longer the file that was measured
    // and cut: its parts would rebuild a file that never existed, so no restorer may claim it whole.
    SourceStamp after;
    if (!StampOf(work.source.Get(), after))
        return Fail(SplitOperation::MeasureSource, work.path, GetLastError());
    if (!(after == work.before))
        return Fail(SplitOperation::SourceChanged, work.path, ERROR_FILE_INVALID);
    if (!work.source.Close())
        return Fail(SplitOperation::CloseSource, work.path, GetLastError());

    const FileCheck check{work.before.size, work.crc, FHash ? FHash->Finish() : Sha256().Final()};
    std::optional<SplitFailure> failure = FOptions.emitRestorer(work.destination, work.fileName, work.parts, check);
    if (!failure)
        failure = FOptions.writeSidecars(work.destination, work.fileName, work.parts, check);
    if (failure) {
        FReport.end = SplitEnd::Failed;
        FReport.failure = *failure;
        return false;
    }
    entry.outcome = EntryOutcome::Split;
    return true;
}

// Moves length bytes from the source's current place to the part, one block at a time, adding each block to the
// file's CRC while it is still in the processor's cache and handing it to the hash thread, which takes its
// SHA-256 while the next block is read into the other half of the buffer. A pause or a stop is seen between blocks. A
// read that comes up short means the source changed under us: the run ends rather than write anything but the file's
// own bytes.
TThreadFragmo::CopyEnd TThreadFragmo::CopyPart(HANDLE source, HANDLE part, const std::string& partPath,
                                               const std::string& sourcePath, int row, int n, int64_t length,
                                               uint32_t& crc) {
    ByteCount done = 0;
    while (done < length) {
        const DWORD chunk = static_cast<DWORD>(std::min<ByteCount>(length - done, kCopyBlockSize));
        char* block = NextBlock();
        DWORD got = 0;
        if (!ReadFile(source, block, chunk, &got, nullptr))
            return Failed(SplitOperation::ReadSource, sourcePath, GetLastError());
        if (got < chunk)
            return Failed(SplitOperation::ReadSource, sourcePath, ERROR_HANDLE_EOF);
        DWORD put = 0;
        if (!WriteFile(part, block, got, &put, nullptr))
            return Failed(SplitOperation::WritePart, partPath, GetLastError());
        if (put < got)
            return Failed(SplitOperation::WritePart, partPath, ERROR_DISK_FULL);
        crc = Crc32Update(crc, block, put);
        FHash->Hand(block, put);
        done += put;
        FProgress->StepBy(put);
        if (done < length && !CheckPointAt(SplitProbe::Point::BlockDone, row, n, done))
            return CopyEnd::Stopped;
    }
    return CopyEnd::Done;
}

// The half of the buffer that the hash thread is not reading: it hashes at most the block handed over last.
char* TThreadFragmo::NextBlock() {
    char* block = FBuffer.get() + static_cast<size_t>(FNextBlock) * kCopyBlockSize;
    FNextBlock ^= 1;
    return block;
}

namespace {

TThreadFragmo* StartWorker(TThreadFragmo* worker, SplitEndHandler onTerminate) {
    worker->SetFreeOnTerminate(true);
    worker->SetOnTerminate([worker, onTerminate] {
        if (onTerminate)
            onTerminate(*worker);
    });
    if (worker->Start() == winui::Thread::StartResult::Ended)
        return nullptr; // its handler has run and it is gone
    return worker;
}

} // namespace

TThreadFragmo* StartSplitWorker(winui::ListView& listView, winui::ProgressBar& progressBar, SplitEndHandler onTerminate,
                                SplitWorkerOptions options) {
    return StartWorker(new TThreadFragmo(listView, progressBar, std::move(options)), std::move(onTerminate));
}

TThreadFragmo* StartSplitWorker(SplitRows& rows, winui::ProgressBar& progressBar, SplitEndHandler onTerminate,
                                SplitWorkerOptions options) {
    return StartWorker(new TThreadFragmo(rows, progressBar, std::move(options)), std::move(onTerminate));
}
