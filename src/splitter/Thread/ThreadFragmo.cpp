#include "splitter/Thread/ThreadFragmo.h"

#include "splitter/Messages.h"
#include "common/FileHandle.h"
#include "splitter/Thread/PartNaming.h"
#include "splitter/Thread/PartTable.h"
#include "splitter/Thread/RestorerEmission.h"
#include "splitter/Thread/SourceFile.h"
#include "winui/ListView.h"
#include "winui/ProgressBar.h"
#include "winui/Text.h"
#include "winui/UiDispatcher.h"

#include <algorithm>
#include <new>

namespace {

winui::UiDispatcher& DispatcherOf(const SplitWorkerOptions& options) {
    return options.ui ? *options.ui : winui::UiDispatcher::Main();
}

// The folder of the source itself, for a Yes to the destination question.
std::string SourceFolder(const std::string& path) {
    std::string folder = FolderOf(path);
    if (!folder.empty())
        return folder;
    // A path without a backslash is relative to the current folder; never let it become a drive's root.
    char full[MAX_PATH];
    char* namePart = nullptr;
    DWORD length = GetFullPathNameA(path.c_str(), MAX_PATH, full, &namePart);
    if (length == 0 || length >= MAX_PATH)
        return std::string();
    return FolderOf(full);
}

} // namespace

TThreadFragmo::TThreadFragmo(winui::ListView& listView, winui::ProgressBar& progressBar, SplitWorkerOptions options)
    : winui::Thread(DispatcherOf(options)), FProgressBar(&progressBar), FListView(&listView),
      FOptions(std::move(options)) {
    if (!FOptions.prompts) {
        FUiPrompts = std::make_unique<UiSplitPrompts>(Ui());
        FOptions.prompts = FUiPrompts.get();
    }
    if (!FOptions.emitRestorer)
        FOptions.emitRestorer = EmitRestorer;
    FProgress = std::make_unique<winui::ProgressFeed>(*FProgressBar, Ui());
    // What the report says if the thread never runs; SplitAll starts a fresh one.
    FReport.failure = SplitFailure{SplitOperation::StartWorker, std::string(), GetLastError()};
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
}

bool TThreadFragmo::CheckPointAt(SplitProbe::Point point, int row, int part) {
    if (FOptions.probe)
        FOptions.probe(SplitProbe{point, row, part});
    return CheckPoint();
}

bool TThreadFragmo::Fail(SplitOperation operation, const std::string& path, DWORD error) {
    FReport.end = SplitEnd::Failed;
    FReport.failure = SplitFailure{operation, path, error};
    return false;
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
    if (!folder) {
        switch (FOptions.prompts->AskNoFolder()) {
            case IDYES:
                folder = SourceFolder(path);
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
    // Sizes are 32-bit signed here; a file that grew past them must not be cut short or wrapped around.
    if (measured.QuadPart > kMaxWholePartSize)
        return Fail(SplitOperation::MeasureSource, path, ERROR_FILE_TOO_LARGE);
    const int size = static_cast<int>(measured.QuadPart);
    FProgress->SetMaximum(size);

    const CarriedPartSize partSize = ReadCarriedPartSize(FListView->SubItem(row, 0));
    if (partSize.wholeBytes == 0)
        return Fail(SplitOperation::ParsePartSize, path, ERROR_INVALID_DATA);
    const int r = static_cast<int>(partSize.wholeBytes);

    int n = 0;
    int done = 0;
    while (done < size) {
        if (!CheckPointAt(SplitProbe::Point::PartStart, row, n)) {
            FReport.end = SplitEnd::Stopped;
            entry.outcome = EntryOutcome::Stopped;
            entry.partCount = n;
            return false;
        }
        const std::string partPath = PartFileName(baseName, n);
        FileHandle part(CreateFileA(partPath.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!part.IsOpen())
            return Fail(SplitOperation::CreatePart, partPath, GetLastError());
        if (!FBuffer) {
            FBuffer.reset(new (std::nothrow) char[kCopyBlockSize]);
            if (!FBuffer)
                return Fail(SplitOperation::AllocateBuffer, partPath, ERROR_NOT_ENOUGH_MEMORY);
        }
        const int length = std::min(r, size - done);
        int written = 0;
        if (!CopyPart(source.Get(), part.Get(), partPath, path, length, written))
            return false;
        done += written;
        if (!part.Close())
            return Fail(SplitOperation::ClosePart, partPath, GetLastError());
        ++n;
        entry.partCount = n;
        if (FOptions.probe)
            FOptions.probe(SplitProbe{SplitProbe::Point::PartDone, row, n - 1});
        FProgress->StepBy(written);
    }
    // A source that grew while it was read is no longer the file that was measured and cut: its parts would
    // rebuild a shortened copy, so the run ends as a failure instead of writing a restorer that claims it whole.
    LARGE_INTEGER now{};
    if (!GetFileSizeEx(source.Get(), &now))
        return Fail(SplitOperation::MeasureSource, path, GetLastError());
    if (now.QuadPart != size)
        return Fail(SplitOperation::ReadSource, path, ERROR_FILE_INVALID);
    if (!source.Close())
        return Fail(SplitOperation::CloseSource, path, GetLastError());

    if (std::optional<SplitFailure> failure = FOptions.emitRestorer(destination, fileName, n)) {
        FReport.end = SplitEnd::Failed;
        FReport.failure = *failure;
        return false;
    }
    entry.outcome = EntryOutcome::Split;
    return true;
}

// Moves length bytes from the source's current place to the part, one block at a time. A read that comes up
// short means the source changed under us: the run ends rather than write anything but the file's own bytes.
bool TThreadFragmo::CopyPart(HANDLE source, HANDLE part, const std::string& partPath, const std::string& sourcePath,
                             int length, int& written) {
    int left = length;
    while (left > 0) {
        const DWORD chunk = static_cast<DWORD>(std::min(left, kCopyBlockSize));
        DWORD got = 0;
        if (!ReadFile(source, FBuffer.get(), chunk, &got, nullptr))
            return Fail(SplitOperation::ReadSource, sourcePath, GetLastError());
        if (got < chunk)
            return Fail(SplitOperation::ReadSource, sourcePath, ERROR_HANDLE_EOF);
        DWORD put = 0;
        if (!WriteFile(part, FBuffer.get(), got, &put, nullptr))
            return Fail(SplitOperation::WritePart, partPath, GetLastError());
        written += static_cast<int>(put);
        if (put < got)
            return Fail(SplitOperation::WritePart, partPath, ERROR_DISK_FULL);
        left -= static_cast<int>(chunk);
    }
    return true;
}

TThreadFragmo* StartSplitWorker(winui::ListView& listView, winui::ProgressBar& progressBar, SplitEndHandler onTerminate,
                                SplitWorkerOptions options) {
    auto* worker = new TThreadFragmo(listView, progressBar, std::move(options));
    worker->SetFreeOnTerminate(true);
    worker->SetOnTerminate([worker, onTerminate] {
        if (onTerminate)
            onTerminate(*worker);
    });
    worker->Start();
    return worker;
}
