#include "app/ConsoleSplit.h"

#include "app/ConsoleExit.h"
#include "app/ConsoleLoop.h"
#include "app/ConsolePaths.h"
#include "app/ExistingNames.h"
#include "common/FileHandle.h"
#include "splitter/Messages.h"
#include "splitter/Partir/RunFailureText.h"
#include "splitter/Thread/PartNaming.h"
#include "splitter/Thread/PartTable.h"
#include "splitter/Thread/ThreadFragmo.h"
#include "winui/ProgressBar.h"
#include "winui/UiDispatcher.h"
#include "winui/Utf8.h"

#include <optional>
#include <string>
#include <vector>

namespace {

using Stream = ConsoleOutput::Stream;

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// The worker's prompts answered by the command line's rules: the folder of /destino, or else the source's own.
// Each row's turn comes with its folder prompt, before anything of it is written: that is where it is announced
// and where a row that would write over an existing file is refused (no folder, and No to the source's own), so
// that the worker skips it and goes on.
class RulePrompts : public SplitPrompts {
public:
    RulePrompts(const std::vector<FixedSplitRows::Row>& rows, double partBytes, std::optional<std::string> destination,
                ConsoleOutput& output)
        : rows_(rows), partBytes_(partBytes), destination_(std::move(destination)), output_(output),
          refusals_(rows.size()) {}

    std::optional<std::string> ChooseFolder(const std::string&) override {
        // The worker takes its rows in order and asks for each row's folder once.
        row_ = next_++;
        const std::string& path = rows_.at(row_).path;
        const std::string folder = destination_ ? *destination_ : FolderOf(path);
        output_.Lines(ConsoleOutput::Stream::Out, "Partiendo " + Quoted(path) + " en " + Quoted(folder) + "...");
        refusals_[row_] = Refusal(path, folder);
        if (!refusals_[row_].empty())
            return std::nullopt;
        return destination_;
    }
    int AskNoFolder() override { return refusals_.at(row_).empty() ? IDYES : IDNO; }

    // Why a row was refused at its turn; empty when it was not.
    const std::string& RefusalOf(size_t row) const { return refusals_.at(row); }

private:
    std::string Refusal(const std::string& path, const std::string& folder) const {
        DWORD attributes = GetFileAttributesW(winui::SystemPath(folder).c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
            return "la carpeta de destino " + Quoted(folder) + " ya no existe";
        WIN32_FILE_ATTRIBUTE_DATA data{};
        int64_t size = 0;
        if (GetFileAttributesExW(winui::SystemPath(path).c_str(), GetFileExInfoStandard, &data))
            size = static_cast<int64_t>((static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow);
        int64_t parts = PartCount(size, CarryPartSize(partBytes_).wholeBytes);
        if (std::optional<std::string> existing = FirstExistingName(folder, FileNameOf(path), parts))
            return "ya existe un archivo " + Quoted(*existing) + " en la carpeta de destino: no se ha tocado";
        return std::string();
    }

    const std::vector<FixedSplitRows::Row>& rows_;
    double partBytes_;
    std::optional<std::string> destination_;
    ConsoleOutput& output_;
    std::vector<std::string> refusals_;
    size_t next_ = 0;
    size_t row_ = 0;
};

// Why the window's Add would not take a file, as the words after its name; nothing when it would, and then its
// size in size.
std::optional<std::string> AddRefusal(const std::string& path, double partBytes, int64_t& size) {
    const std::wstring system = winui::SystemPath(path);
    DWORD attributes = GetFileAttributesW(system.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return std::string(MessageText(Message::WhyNotAFile));
    // No other opener while the size is read, as when the window picks a file.
    FileHandle file(
        CreateFileW(system.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    LARGE_INTEGER measured{};
    if (!file.IsOpen() || !GetFileSizeEx(file.Get(), &measured))
        return std::string(MessageText(Message::WhyCannotAccess)) + " (" + SystemErrorText(GetLastError()) + ")";
    size = measured.QuadPart;
    if (PartCount(size, CarryPartSize(partBytes).wholeBytes) > kMaxPartCount)
        return std::string(MessageText(Message::WhyTooManyParts));
    // The window asks whether to take the mark off; a script is never asked, and no source is changed.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
        return std::string("el archivo está marcado como \"Sólo lectura\"");
    return std::nullopt;
}

std::string PartsLeftText(int parts) {
    if (parts == 0)
        return "no ha quedado ninguna parte";
    return parts == 1 ? "queda la primera parte, completa"
                      : "quedan las " + std::to_string(parts) + " primeras partes, completas";
}

// The line that ends an entry's turn, on the stream it belongs on; refusal: why the rules refused it.
void TellEntry(ConsoleOutput& output, const SplitReport& report, const EntryReport& entry, const std::string& refusal) {
    std::string failure = EntryFailureText(report, entry);
    if (entry.outcome == EntryOutcome::SkippedNoFolder && !refusal.empty())
        failure = Quoted(entry.path) + ": " + refusal + "; no se ha partido.";
    switch (entry.outcome) {
        case EntryOutcome::Split:
            output.Lines(Stream::Out, "Partido " + Quoted(entry.path) + ": " + std::to_string(entry.partCount) +
                                          (entry.partCount == 1 ? " parte" : " partes") + " y su restaurador en " +
                                          Quoted(entry.folder) + ".");
            return;
        case EntryOutcome::Stopped:
            output.Lines(Stream::Err, "Detenido " + Quoted(entry.path) + ": " + PartsLeftText(entry.partCount) +
                                          "; no se ha escrito su restaurador.");
            break;
        default:
            break;
    }
    if (!failure.empty())
        output.Lines(Stream::Err, failure);
    else if (entry.outcome != EntryOutcome::Stopped)
        output.Lines(Stream::Err, Quoted(entry.path) + ": no se ha partido.");
}

} // namespace

int RunConsoleSplit(const ConsoleCommand& command, ConsoleOutput& output, ConsoleStop& stop) {
    std::optional<std::string> destination;
    if (!DestinationOf(command, output, "No se ha partido ningún archivo.", destination))
        return kExitWrongLine;

    // Each file as the window's Add would take it; those it would refuse are named and left alone.
    bool anyRefused = false;
    const std::string partSizeText = CarryPartSize(command.partBytes).text;
    std::vector<FixedSplitRows::Row> taken;
    for (const std::string& file : command.files) {
        std::string path = FullPathOf(file);
        int64_t size = 0;
        if (std::optional<std::string> why = AddRefusal(path, command.partBytes, size)) {
            output.Lines(Stream::Err, Quoted(path) + ": " + *why + "; no se ha partido.");
            anyRefused = true;
            continue;
        }
        taken.push_back(FixedSplitRows::Row{path, partSizeText, size});
    }
    if (taken.empty())
        return stop.Asked() ? kExitStopped : kExitFileFailed;

    FixedSplitRows rows(taken);
    winui::UiDispatcher& ui = winui::UiDispatcher::Main();
    // The worker drives a bar, as in the window; this one is never shown, and the figure is read from it.
    winui::ProgressBar bar;
    bar.Create(HWND_MESSAGE, 0, 0, 0, 0);

    RulePrompts prompts(taken, command.partBytes, destination, output);
    SplitWorkerOptions options;
    options.prompts = &prompts;
    options.ui = &ui;
    options.entryDone = [&](const SplitReport& report) {
        TellEntry(output, report, report.entries.back(), prompts.RefusalOf(report.entries.size() - 1));
    };
    options.stopAsked = stop.Asked();

    std::optional<SplitReport> report;
    TThreadFragmo* worker = StartSplitWorker(
        rows, bar, [&](TThreadFragmo& sender) { report = sender.Report(); }, std::move(options));
    ServeUntil([&] { return report.has_value(); }, stop,
               [&] {
                   if (!report && worker)
                       worker->Terminate();
               },
               [&] {
                   int maximum = bar.Maximum();
                   if (maximum > 0)
                       output.Progress(static_cast<int>(static_cast<int64_t>(bar.Position()) * 100 / maximum));
               });
    output.EndProgress();

    std::string end = RunEndText(*report);
    size_t start = end.find_first_not_of('\n');
    if (start != std::string::npos)
        output.Lines(Stream::Err, end.substr(start));
    for (size_t row = report->entries.size(); row < taken.size(); ++row)
        output.Lines(Stream::Err, Quoted(taken[row].path) + ": no se ha partido.");

    if (report->end == SplitEnd::Stopped)
        return kExitStopped;
    bool allSplit = report->end == SplitEnd::Completed;
    for (const EntryReport& entry : report->entries)
        allSplit = allSplit && entry.outcome == EntryOutcome::Split;
    return allSplit && !anyRefused ? kExitDone : kExitFileFailed;
}
