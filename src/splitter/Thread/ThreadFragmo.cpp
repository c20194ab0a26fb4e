#include "splitter/Thread/ThreadFragmo.h"

#include "common/Crc32.h"
#include "common/FileHandle.h"
#include "splitter/Messages.h"
#include "splitter/Thread/PartNaming.h"
#include "splitter/Thread/PartTable.h"
#include "splitter/Thread/SourceFile.h"
#include "winui/ListView.h"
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

// A part file being written. Unless it is completed, it is removed again, so only whole parts stay on disk.
class PartFile {
public:
    // A new file, or an existing one of that name emptied; shared for reading and writing.
    explicit PartFile(std::string path)
        : path_(std::move(path)), file_(CreateFileW(winui::SystemPath(path_).c_str(), GENERIC_READ | GENERIC_WRITE,
                                                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, CREATE_ALWAYS,
                                                    FILE_ATTRIBUTE_NORMAL, nullptr)) {}
    ~PartFile() { Discard(); }
    PartFile(const PartFile&) = delete;
    PartFile& operator=(const PartFile&) = delete;

    bool IsOpen() const { return file_.IsOpen(); }
    HANDLE Get() const { return file_.Get(); }

    // Closes the complete part; false (the error in GetLastError) when the system could not finish it.
    bool Complete() {
        if (!file_.Close())
            return false;
        complete_ = true;
        return true;
    }

    // Closes and removes a part that was created and not completed; false when it could not be removed.
    bool Discard() {
        if (complete_ || !file_.IsOpen())
            return true;
        file_.Close();
        complete_ = true; // removed or not, it is not ours to remove twice
        return DeleteFileW(winui::SystemPath(path_).c_str()) != FALSE;
    }

private:
    std::string path_;
    FileHandle file_;
    bool complete_ = false;
};

} // namespace

TThreadFragmo::TThreadFragmo(winui::ListView& listView, winui::ProgressBar& progressBar, SplitWorkerOptions options)
    : winui::Thread(DispatcherOf(options)), FProgressBar(&progressBar), FListView(&listView),
      FOptions(std::move(options)) {
    if (!FOptions.prompts) {
        FUiPrompts = std::make_unique<UiSplitPrompts>(Ui(), [this] { return Terminated(); });
        FOptions.prompts = FUiPrompts.get();
    }
    if (!FOptions.emitRestorer)
        FOptions.emitRestorer = EmitRestorer;
    if (FOptions.startThread)
        SetStarter(FOptions.startThread);
    FProgress = std::make_unique<winui::ProgressFeed>(*FProgressBar, Ui());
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
    FProgress->Flush();
}

void TThreadFragmo::OnStartFailed(DWORD error) {
    FReport = SplitReport{};
    FReport.rowCount = FListView->RowCount();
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
    FReport.rowCount = FListView->RowCount();
    for (int row = 0; row < FReport.rowCount; ++row) {
        if (!CheckPointAt(SplitProbe::Point::RowStart, row, 0)) {
            FReport.end = SplitEnd::Stopped;
            return;
        }
        EntryReport entry;
        bool goOn = SplitEntry(row, entry);
        FReport.entries.push_back(entry);
        if (!goOn)
            return;
    }
    FReport.end = SplitEnd::Completed;
}

// One row. Returns false when the run ends with it (FReport.end says why).
bool TThreadFragmo::SplitEntry(int row, EntryReport& entry) {
    const std::string path = FListView->Caption(row);
    const std::string fileName = FileNameOf(path);
    entry.path = path;

    std::optional<std::string> folder = FOptions.prompts->ChooseFolder(MessageWith(Message::ChooseFolder, fileName));
    int answer = folder ? IDOK : FOptions.prompts->AskNoFolder();
    // A stop asked for while a prompt was up is obeyed before anything else of the row is done.
    if (Terminated()) {
        FReport.end = SplitEnd::Stopped;
        entry.outcome = EntryOutcome::Stopped;
        return false;
    }
    if (!folder) {
        switch (answer) {
            case IDYES:
                folder = SourceFolder(path);
                if (!folder)
                    return Fail(SplitOperation::FindFolder, path, GetLastError());
                break;
            case IDNO:
                entry.outcome = EntryOutcome::SkippedNoFolder;
                return true;
            case IDCANCEL:
                FReport.end = SplitEnd::Cancelled;
                entry.outcome = EntryOutcome::SkippedNoFolder;
                return false;
            default: // the box could not be shown: the UI thread or its window is gone
                return Fail(SplitOperation::Prompt, path, ERROR_INVALID_WINDOW_HANDLE);
        }
    }
    const std::string destination = WithTrailingBackslash(*folder);
    entry.folder = destination;

    FileHandle source;
    if (!OpenSourceFile(path, source)) {
        entry.outcome = EntryOutcome::SkippedNotOpened;
        entry.error = GetLastError();
        return true;
    }
    const std::string baseName = destination + fileName;

    FProgress->SetPosition(0);
    LARGE_INTEGER measured{};
    if (!GetFileSizeEx(source.Get(), &measured))
        return Fail(SplitOperation::MeasureSource, path, GetLastError());
    const ByteCount size = measured.QuadPart;
    FProgress->SetMaximum(size);

    const CarriedPartSize partSize = ReadCarriedPartSize(FListView->SubItem(row, 0));
    if (partSize.wholeBytes == 0)
        return Fail(SplitOperation::ParsePartSize, path, ERROR_INVALID_DATA);
    const ByteCount r = partSize.wholeBytes;
    // The list counted the parts when the file was added; the file may have grown since.
    if (PartCount(size, r) > kMaxPartCount)
        return Fail(SplitOperation::TooManyParts, path, ERROR_FILE_TOO_LARGE);
    // A part name longer than a folder entry may be is refused before any part is written.
    if (std::optional<std::string> overlong = OverlongPartName(baseName, PartCount(size, r)))
        return Fail(SplitOperation::CreatePart, *overlong, ERROR_FILENAME_EXCED_RANGE);

    uint32_t crc = 0;
    int n = 0;
    ByteCount done = 0;
    while (done < size) {
        if (!CheckPointAt(SplitProbe::Point::PartStart, row, n)) {
            FReport.end = SplitEnd::Stopped;
            entry.outcome = EntryOutcome::Stopped;
            return false;
        }
        // The buffer comes before the first part, so a failed allocation leaves nothing behind.
        if (!FBuffer) {
            FBuffer.reset(new (std::nothrow) char[kCopyBlockSize]);
            if (!FBuffer)
                return Fail(SplitOperation::AllocateBuffer, path, ERROR_NOT_ENOUGH_MEMORY);
        }
        const std::string partPath = PartFileName(baseName, n);
        PartFile part(partPath);
        if (!part.IsOpen())
            return Fail(SplitOperation::CreatePart, partPath, GetLastError());
        const ByteCount length = std::min(r, size - done);
        CopyEnd copied = CopyPart(source.Get(), part.Get(), partPath, path, row, n, length, crc);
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
        ++n;
        entry.partCount = n;
        if (FOptions.probe)
            FOptions.probe(SplitProbe{SplitProbe::Point::PartDone, row, n - 1, length});
    }
    FProgress->Flush();
    // A source that grew while it was read is no longer the file that was measured and cut: its parts would
    // rebuild a shortened copy, so the run ends as a failure instead of writing a restorer that claims it whole.
    LARGE_INTEGER now{};
    if (!GetFileSizeEx(source.Get(), &now))
        return Fail(SplitOperation::MeasureSource, path, GetLastError());
    if (now.QuadPart != size)
        return Fail(SplitOperation::ReadSource, path, ERROR_FILE_INVALID);
    if (!source.Close())
        return Fail(SplitOperation::CloseSource, path, GetLastError());

    if (std::optional<SplitFailure> failure = FOptions.emitRestorer(destination, fileName, n, FileCheck{size, crc})) {
        FReport.end = SplitEnd::Failed;
        FReport.failure = *failure;
        return false;
    }
    entry.outcome = EntryOutcome::Split;
    return true;
}

// Moves length bytes from the source's current place to the part, one block at a time, adding each block to the
// file's CRC while it is still in the processor's cache. A pause or a stop is seen between blocks. A read that
// comes up short means the source changed under us: the run ends rather than write anything but the file's own
// bytes.
TThreadFragmo::CopyEnd TThreadFragmo::CopyPart(HANDLE source, HANDLE part, const std::string& partPath,
                                               const std::string& sourcePath, int row, int n, int64_t length,
                                               uint32_t& crc) {
    ByteCount done = 0;
    while (done < length) {
        const DWORD chunk = static_cast<DWORD>(std::min<ByteCount>(length - done, kCopyBlockSize));
        DWORD got = 0;
        if (!ReadFile(source, FBuffer.get(), chunk, &got, nullptr))
            return Failed(SplitOperation::ReadSource, sourcePath, GetLastError());
        if (got < chunk)
            return Failed(SplitOperation::ReadSource, sourcePath, ERROR_HANDLE_EOF);
        DWORD put = 0;
        if (!WriteFile(part, FBuffer.get(), got, &put, nullptr))
            return Failed(SplitOperation::WritePart, partPath, GetLastError());
        if (put < got)
            return Failed(SplitOperation::WritePart, partPath, ERROR_DISK_FULL);
        crc = Crc32Update(crc, FBuffer.get(), put);
        done += put;
        FProgress->StepBy(put);
        if (done < length && !CheckPointAt(SplitProbe::Point::BlockDone, row, n, done))
            return CopyEnd::Stopped;
    }
    return CopyEnd::Done;
}

TThreadFragmo* StartSplitWorker(winui::ListView& listView, winui::ProgressBar& progressBar, SplitEndHandler onTerminate,
                                SplitWorkerOptions options) {
    auto* worker = new TThreadFragmo(listView, progressBar, std::move(options));
    worker->SetFreeOnTerminate(true);
    worker->SetOnTerminate([worker, onTerminate] {
        if (onTerminate)
            onTerminate(*worker);
    });
    if (worker->Start() == winui::Thread::StartResult::Ended)
        return nullptr; // its handler has run and it is gone
    return worker;
}
