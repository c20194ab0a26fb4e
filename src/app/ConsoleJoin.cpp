/*
 * Carries out "/unir" on the console: finds the set from the one file named, says what will be
 * joined and how it will be checked, joins it on this thread, and maps how the join ended to a
 * ConsoleExit code. The destination is read first, so a wrong folder returns before any set is
 * looked for. A set that is not whole is refused with its problems. A whole set is joined even
 * when notes say its check could not be read. The stop keys reach the join through its
 * JoinControl, both before it starts and at each progress call.
 */
#include "app/ConsoleJoin.h"

#include "app/ConsoleExit.h"
#include "app/ConsoleLoop.h"
#include "app/ConsolePaths.h"
#include "splitter/JoinTexts.h"
#include "splitter/Messages.h"
#include "splitter/Thread/JoinFiles.h"
#include "splitter/Thread/JoinSet.h"

#include <windows.h>

#include <string>

namespace {

using Stream = ConsoleOutput::Stream;

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// A box's text as console lines: the blank lines between its paragraphs dropped.
std::string Compact(std::string text) {
    // Each pass removes one newline of a pair, so any run collapses to one newline: "a\n\n\nb"
    // becomes "a\n\nb", then "a\nb".
    for (size_t at; (at = text.find("\n\n")) != std::string::npos;)
        text.erase(at, 1);
    return text;
}

} // namespace

int RunConsoleJoin(const ConsoleCommand& command, ConsoleOutput& output, ConsoleStop& stop) {
    std::optional<std::string> destination;
    if (!DestinationOf(command, output, "No se ha unido nada.", destination))
        return kExitWrongLine;

    // at(0) relies on the parser leaving exactly one file for a join. The path is made full first,
    // so the messages name it in full.
    const std::string path = FullPathOf(command.files.at(0));
    std::optional<JoinSet> set = FindJoinSet(path);
    if (!set) {
        output.Lines(Stream::Err, Quoted(path) +
                                      ": no es una parte de un juego de partes ni una suma SHA-256 que nombre uno; "
                                      "no se ha unido nada.");
        return kExitFileFailed;
    }
    // Without "/destino", the joined file goes into the set's own folder.
    const std::string folder = destination ? *destination : set->folder;
    output.Lines(Stream::Out, "Uniendo " + std::to_string(set->count) + (set->count == 1 ? " parte" : " partes") +
                                  " de " + Quoted(set->folder + set->fileName) + " en " + Quoted(folder) +
                                  "...\nComprobación: " + JoinCheckText(*set) + ".");
    // The notes about a check that could not be read do not keep the set from being joined.
    if (set->Whole() && !set->problems.empty())
        output.Lines(Stream::Err, JoinProblemsText(*set));

    if (!set->Whole()) {
        output.Lines(Stream::Err, Compact(MessageWith(Message::JoinNotWhole, {set->fileName, JoinProblemsText(*set)})));
        return kExitFileFailed;
    }

    // The join runs here; the stop keys and the progress figure are taken between its blocks.
    JoinControl control;
    // The figure is written at most once per kTickMs, and the first one only after a full
    // interval.
    ULONGLONG nextFigure = GetTickCount64() + kTickMs;
    // A stop asked before the join begins is passed on at once, rather than waiting for the first
    // progress call.
    if (stop.Asked())
        control.RequestStop();
    JoinResult result = JoinFiles(*set, folder, control, [&](uint64_t done, uint64_t total) {
        if (stop.Asked())
            control.RequestStop();
        // A total of zero is skipped so the percentage never divides by zero. Both counts are
        // 64-bit, so done times 100 stays in range for any file size.
        if (total > 0 && GetTickCount64() >= nextFigure) {
            output.Progress(static_cast<int>(done * 100 / total));
            nextFigure = GetTickCount64() + kTickMs;
        }
    });
    output.EndProgress();
    const std::string text = Compact(JoinResultText(result));
    switch (result.end) {
        case JoinEnd::Verified:
        case JoinEnd::Unproven:
            output.Lines(Stream::Out, text);
            // A join that ended yet left files behind still prints its text to standard output,
            // but returns kExitFileFailed.
            if (!result.leftBehind.empty())
                return kExitFileFailed;
            return kExitDone;
        case JoinEnd::Stopped:
            output.Lines(Stream::Err, text);
            return kExitStopped;
        // Every other end is written to standard error and counts as a failed file.
        default:
            output.Lines(Stream::Err, text);
            return kExitFileFailed;
    }
}
