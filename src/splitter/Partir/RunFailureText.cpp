/*
 * Builds the Spanish end-of-run message from a SplitReport. RunFailureText asks EntryFailureText
 * for each entry's lines, adds RunEndText, and puts the heading on top only when either produced
 * text. Each entry line quotes the file and ends with the system's text for the error in brackets.
 * OperationText describes the failed step, RefusalText a refusal, and IncompletePartText a
 * half-written part. SystemErrorText trims the system text's final stop and line ends, so every
 * caller can add its own bracket and full stop.
 */
#include "splitter/Partir/RunFailureText.h"

#include "winui/Utf8.h"

#include <string>

namespace {

std::string Quoted(const std::string& path) {
    return "\"" + path + "\"";
}

// What the failed step was doing, as the end of a sentence that starts with the split file's name.
std::string OperationText(const SplitFailure& failure) {
    switch (failure.operation) {
        case SplitOperation::StartWorker:
            return "no se pudo iniciar la partición";
        case SplitOperation::Prompt:
            return "no se pudo preguntar por la carpeta de destino";
        case SplitOperation::FindFolder:
            return "no se pudo averiguar la carpeta del archivo";
        case SplitOperation::MeasureSource:
            return "no se pudo medir el archivo";
        case SplitOperation::ParsePartSize:
            return "el tamaño de las partes no es válido";
        case SplitOperation::TooManyParts:
            return "el archivo daría más de 2.147.483.647 partes";
        case SplitOperation::AllocateBuffer:
            return "no hay memoria suficiente para copiar las partes";
        case SplitOperation::CreatePart:
            return "no se pudo crear la parte " + Quoted(failure.path);
        case SplitOperation::ReadSource:
            return "no se pudo leer el archivo";
        case SplitOperation::SourceChanged:
            return "el archivo se modificó mientras se partía";
        case SplitOperation::WritePart:
            return "no se pudo escribir la parte " + Quoted(failure.path);
        case SplitOperation::ClosePart:
            return "no se pudo terminar de escribir la parte " + Quoted(failure.path);
        case SplitOperation::CloseSource:
            return "no se pudo cerrar el archivo";
        case SplitOperation::EmitRestorer:
            return "no se pudo escribir el restaurador " + Quoted(failure.path);
        case SplitOperation::WriteChecksum:
            return "no se pudo escribir la suma SHA-256 " + Quoted(failure.path);
        case SplitOperation::WriteJoiner:
            return "no se pudo escribir el script que une las partes " + Quoted(failure.path);
        case SplitOperation::Unexpected:
            break;
    }
    // Unexpected, and any value the switch does not list, ends here with the generic sentence.
    return "se produjo un error inesperado";
}

// The same, as a sentence of its own.
std::string Sentence(std::string text) {
    // Only a lower-case ASCII first byte is raised, and every OperationText string starts with
    // one.
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z')
        text[0] = static_cast<char>(text[0] - 'a' + 'A');
    return text;
}

// A part that was being written when the run ended and could not be removed.
std::string PartLeftText(const EntryReport& entry) {
    return "no se pudo borrar la parte a medio escribir " + Quoted(entry.incompletePart) + ": está incompleta";
}

// What became of the part that was being written when the run ended, as a line of its own.
std::string IncompletePartText(const EntryReport& entry) {
    // An empty part name gives no line at all.
    if (entry.incompletePart.empty())
        return std::string();
    if (entry.incompleteLeft)
        return Sentence(PartLeftText(entry)) + ".\n";
    return "La parte que se estaba escribiendo (" + Quoted(entry.incompletePart) + ") se ha borrado.\n";
}

// Why an entry was refused before anything was written for it, as the start of a sentence about its file.
std::string RefusalText(const NameRefusal& refusal) {
    switch (refusal.problem) {
        case NameProblem::RestorerFields:
            return "el nombre no cabe en el restaurador";
        case NameProblem::NameTooLong:
            return "el nombre " + Quoted(refusal.name) + " sería demasiado largo";
        case NameProblem::PathTooLong:
            return "la ruta " + Quoted(refusal.name) + " sería demasiado larga";
        case NameProblem::Exists:
            return "ya existe el archivo " + Quoted(refusal.name);
    }
    return std::string();
}

} // namespace

std::string SystemErrorText(DWORD error) {
    wchar_t* buffer = nullptr;
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system allocates the text and stores its address in
    // buffer, which is why the pointer's address is passed cast as the buffer. Language 0 lets the
    // system choose the user's language, and the memory is released with LocalFree.
    DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    // When FormatMessageW fails it returns 0 and buffer stays null, so the text is empty and falls
    // through to the numeric form below.
    std::string text = winui::Narrow(std::wstring_view(buffer ? buffer : L"", buffer ? length : 0));
    if (buffer)
        LocalFree(buffer);
    // For example, "Access is denied.\r\n" becomes "Access is denied", ready to be wrapped in
    // brackets.
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' ' || text.back() == '.'))
        text.pop_back();
    // For example, a code with no system text, 1234, gives "código de error 1234".
    if (text.empty())
        text = "código de error " + std::to_string(error);
    return text;
}

std::string EntryFailureText(const SplitReport& report, const EntryReport& entry) {
    switch (entry.outcome) {
        case EntryOutcome::SkippedNotOpened:
            return Quoted(entry.path) + ": no se pudo abrir el archivo y no se ha partido (" +
                   SystemErrorText(entry.error) + ").\n";
        case EntryOutcome::SkippedRefused:
            return Quoted(entry.path) + ": " + RefusalText(entry.refusal) + " y no se ha partido (" +
                   SystemErrorText(entry.error) + ").\n";
        case EntryOutcome::Failed:
            // The failure's details are held by the report, not the entry, so a Failed entry gets
            // a line only when the whole run failed and carries a failure.
            if (report.end != SplitEnd::Failed || !report.failure)
                break;
            return Quoted(entry.path) + ": " + OperationText(*report.failure) + " (" +
                   SystemErrorText(report.failure->error) + ").\n" + IncompletePartText(entry);
        case EntryOutcome::Stopped:
            // A stopped entry whose partial part was removed ended cleanly and says nothing. Only
            // a part left on disk is reported.
            if (entry.incompleteLeft)
                return Quoted(entry.path) + ": " + PartLeftText(entry) + ".\n";
            break;
        case EntryOutcome::Split:
        case EntryOutcome::SkippedNoFolder:
            break;
    }
    return std::string();
}

std::string RunEndText(const SplitReport& report) {
    if (report.end != SplitEnd::Failed)
        return std::string();
    std::string text;
    // A failure outside every entry (the worker could not start, or failed between entries) is its own sentence.
    bool failedEntryNamed = false;
    // Uses the same test as EntryFailureText. A Failed entry is named there only when the report
    // carries a failure, so without one the run's failure is told here instead.
    for (const EntryReport& entry : report.entries)
        failedEntryNamed = failedEntryNamed || (entry.outcome == EntryOutcome::Failed && report.failure);
    if (!failedEntryNamed) {
        SplitFailure failure = report.failure.value_or(SplitFailure{});
        // A failure with a path names that file first. Without a path it becomes a sentence of its
        // own with its first letter raised.
        std::string what = failure.path.empty() ? Sentence(OperationText(failure))
                                                : Quoted(failure.path) + ": " + OperationText(failure);
        text += what + " (" + SystemErrorText(failure.error) + ").\n";
    }
    // entries holds the rows the run reached, and rowCount counts the list's rows. With 5 rows and
    // 2 reached, both closing sentences follow, joined by a space. With 0 reached, only the second
    // follows, after a blank line.
    int reached = static_cast<int>(report.entries.size());
    if (reached > 0)
        text += "\nLas partes completas ya escritas se han dejado en su carpeta.";
    if (reached < report.rowCount)
        text += std::string(reached > 0 ? " " : "\n") + "Los archivos que seguían en la lista no se han partido.";
    return text;
}

std::string RunFailureText(const SplitReport& report) {
    std::string lines;
    for (const EntryReport& entry : report.entries)
        lines += EntryFailureText(report, entry);
    std::string end = RunEndText(report);
    // An empty result tells the caller there is nothing to show.
    if (lines.empty() && end.empty())
        return std::string();
    return "No se han podido partir todos los archivos:\n\n" + lines + end;
}
