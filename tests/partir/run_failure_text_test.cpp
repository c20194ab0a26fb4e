// The message after a run: which ends are told, which files it names, and what it says about them.
#include <gtest/gtest.h>

#include "splitter/Partir/RunFailureText.h"

#include <string>
#include <vector>

namespace {

// Builds one entry of a report with only path, outcome and error set. Error defaults to 0, so a
// case that names no system error leaves it out, and every other field keeps EntryReport's own
// default.
EntryReport Entry(const std::string& path, EntryOutcome outcome, DWORD error = 0) {
    EntryReport entry;
    entry.path = path;
    entry.outcome = outcome;
    entry.error = error;
    return entry;
}

// An entry refused before its first part because a name it would write does not fit, or is taken.
EntryReport Refused(const std::string& path, NameProblem problem, const std::string& name) {
    // A refused entry carries ERROR_FILENAME_EXCED_RANGE, whose system text the expected messages
    // show in parentheses after "no se ha partido". The name stored in the refusal is what the
    // message quotes.
    EntryReport entry = Entry(path, EntryOutcome::SkippedRefused, ERROR_FILENAME_EXCED_RANGE);
    entry.refusal = NameRefusal{problem, name};
    return entry;
}

// An entry whose run ended while part incompletePart was being written.
EntryReport Cut(const std::string& path, EntryOutcome outcome, const std::string& incompletePart, bool left) {
    // The outcome is passed through, so the same helper serves a failed run and a stopped one;
    // error stays 0.
    EntryReport entry = Entry(path, outcome);
    entry.incompletePart = incompletePart;
    // True means the half-written part is still on disk. For a stop, only then is there a message
    // at all, naming the part; false with a stop gives an empty text.
    entry.incompleteLeft = left;
    return entry;
}

// One row of the table: a name for SCOPED_TRACE, the report fed to RunFailureText, and the
// substrings its text must hold.
struct Case {
    const char* name;
    SplitReport report;
    std::vector<std::string> told; // pieces the message holds; empty: no message at all
};

// Fills a SplitReport in the order the cases read. Failure stays empty unless a SplitFailure is
// given, and here only Failed ends give one.
SplitReport Report(SplitEnd end, int rows, std::vector<EntryReport> entries,
                   std::optional<SplitFailure> failure = std::nullopt) {
    SplitReport report;
    report.end = end;
    report.rowCount = rows;
    report.entries = std::move(entries);
    report.failure = std::move(failure);
    return report;
}

// Completed, cancelled and stopped runs with nothing left unsaid give an empty string, and so does
// a file skipped with SkippedNoFolder. A file that could not be opened is told even when the run
// was stopped. The rest are checked piece by piece, so wording between pieces may change without
// breaking the test.
TEST(RunFailureText, TellsFailuresAndUnopenedFilesAndNothingElse) {
    const std::string a = "C:\\datos\\a.avi", b = "C:\\datos\\b.avi";
    const Case cases[] = {
        {"completed",
         Report(SplitEnd::Completed, 2, {Entry(a, EntryOutcome::Split), Entry(b, EntryOutcome::Split)}),
         {}},
        {"cancelled", Report(SplitEnd::Cancelled, 2, {Entry(a, EntryOutcome::SkippedNoFolder)}), {}},
        {"a No, then split",
         Report(SplitEnd::Completed, 2, {Entry(a, EntryOutcome::SkippedNoFolder), Entry(b, EntryOutcome::Split)}),
         {}},
        {"stopped", Report(SplitEnd::Stopped, 2, {Entry(a, EntryOutcome::Stopped)}), {}},
        {"stopped after a file that could not be opened",
         Report(SplitEnd::Stopped, 2,
                {Entry(a, EntryOutcome::SkippedNotOpened, ERROR_SHARING_VIOLATION), Entry(b, EntryOutcome::Stopped)}),
         {"\"" + a + "\"", "no se pudo abrir", SystemErrorText(ERROR_SHARING_VIOLATION)}},
        {"the restorer could not be written",
         Report(SplitEnd::Failed, 2, {Entry(a, EntryOutcome::Failed)},
                SplitFailure{SplitOperation::EmitRestorer, "D:\\p\\Restaurador de a.avi.exe", ERROR_ACCESS_DENIED}),
         {"\"" + a + "\": no se pudo escribir el restaurador \"D:\\p\\Restaurador de a.avi.exe\"",
          SystemErrorText(ERROR_ACCESS_DENIED), "no se han partido"}},
        {"the checksum beside the parts could not be written",
         Report(SplitEnd::Failed, 1, {Entry(a, EntryOutcome::Failed)},
                SplitFailure{SplitOperation::WriteChecksum, "D:\\p\\a.avi.sha256", ERROR_DISK_FULL}),
         {"\"" + a + "\": no se pudo escribir la suma SHA-256 \"D:\\p\\a.avi.sha256\"",
          SystemErrorText(ERROR_DISK_FULL), "Las partes completas ya escritas"}},
        {"a joiner could not be written",
         Report(SplitEnd::Failed, 2, {Entry(a, EntryOutcome::Failed)},
                SplitFailure{SplitOperation::WriteJoiner, "D:\\p\\unir a.avi.sh", ERROR_ACCESS_DENIED}),
         {"\"" + a + "\": no se pudo escribir el script que une las partes \"D:\\p\\unir a.avi.sh\"",
          SystemErrorText(ERROR_ACCESS_DENIED), "no se han partido"}},
        {"a part could not be created, the last row",
         Report(SplitEnd::Failed, 1, {Entry(a, EntryOutcome::Failed)},
                SplitFailure{SplitOperation::CreatePart, "D:\\p\\a.avi.0", ERROR_PATH_NOT_FOUND}),
         {"no se pudo crear la parte \"D:\\p\\a.avi.0\"", "Las partes completas ya escritas"}},
        {"the worker could not start",
         Report(SplitEnd::Failed, 2, {}, SplitFailure{SplitOperation::StartWorker, "", ERROR_NOT_ENOUGH_MEMORY}),
         {"No se han podido partir todos los archivos:\n\nNo se pudo iniciar la partición (" +
          SystemErrorText(ERROR_NOT_ENOUGH_MEMORY) +
          ").\n\nLos archivos que seguían en la lista no se han "
          "partido."}},
        {"the disk filled up during a part, which was removed",
         Report(SplitEnd::Failed, 2, {Cut(a, EntryOutcome::Failed, "D:\\p\\a.avi.3", false)},
                SplitFailure{SplitOperation::WritePart, "D:\\p\\a.avi.3", ERROR_DISK_FULL}),
         {"\"" + a + "\": no se pudo escribir la parte \"D:\\p\\a.avi.3\" (" + SystemErrorText(ERROR_DISK_FULL) +
              ").\nLa parte que se estaba escribiendo (\"D:\\p\\a.avi.3\") se ha borrado.\n",
          "Las partes completas ya escritas se han dejado en su carpeta."}},
        {"the disk filled up during a part that could not be removed",
         Report(SplitEnd::Failed, 1, {Cut(a, EntryOutcome::Failed, "D:\\p\\a.avi.3", true)},
                SplitFailure{SplitOperation::WritePart, "D:\\p\\a.avi.3", ERROR_DISK_FULL}),
         {"No se pudo borrar la parte a medio escribir \"D:\\p\\a.avi.3\": está incompleta."}},
        {"a stop whose part in progress was removed",
         Report(SplitEnd::Stopped, 1, {Cut(a, EntryOutcome::Stopped, "D:\\p\\a.avi.3", false)}),
         {}},
        {"a stop whose part in progress could not be removed",
         Report(SplitEnd::Stopped, 1, {Cut(a, EntryOutcome::Stopped, "D:\\p\\a.avi.3", true)}),
         {"\"" + a + "\": no se pudo borrar la parte a medio escribir \"D:\\p\\a.avi.3\""}},
        {"the file would need too many parts",
         Report(SplitEnd::Failed, 1, {Entry(a, EntryOutcome::Failed)},
                SplitFailure{SplitOperation::TooManyParts, a, ERROR_FILE_TOO_LARGE}),
         {"\"" + a + "\": el archivo daría más de 2.147.483.647 partes"}},
        {"the file was written to while it was split",
         Report(SplitEnd::Failed, 1, {Entry(a, EntryOutcome::Failed)},
                SplitFailure{SplitOperation::SourceChanged, a, ERROR_FILE_INVALID}),
         {"\"" + a + "\": el archivo se modificó mientras se partía (" + SystemErrorText(ERROR_FILE_INVALID) + ")."}},
        {"refused for a name too long, the next file split",
         Report(SplitEnd::Completed, 2,
                {Refused(a, NameProblem::NameTooLong, "Restaurador de a.avi.exe"), Entry(b, EntryOutcome::Split)}),
         {"No se han podido partir todos los archivos:\n\n\"" + a +
          "\": el nombre \"Restaurador de a.avi.exe\" sería demasiado largo y no se ha partido (" +
          SystemErrorText(ERROR_FILENAME_EXCED_RANGE) + ").\n"}},
        {"refused for a path too long",
         Report(SplitEnd::Completed, 1, {Refused(a, NameProblem::PathTooLong, "D:\\p\\a.avi.0")}),
         {"\"" + a + "\": la ruta \"D:\\p\\a.avi.0\" sería demasiado larga y no se ha partido ("}},
        {"refused for a name the restorer cannot hold",
         Report(SplitEnd::Completed, 1, {Refused(a, NameProblem::RestorerFields, "a.avi")}),
         {"\"" + a + "\": el nombre no cabe en el restaurador y no se ha partido ("}},
        {"refused for a file beside the parts already there",
         Report(SplitEnd::Completed, 1, {[&] {
                    // Refused sets ERROR_FILENAME_EXCED_RANGE, so this case overwrites it with
                    // ERROR_FILE_EXISTS. The expected message then carries that code's text
                    // instead.
                    EntryReport entry = Refused(a, NameProblem::Exists, "D:\\p\\a.avi.sha256");
                    entry.error = ERROR_FILE_EXISTS;
                    return entry;
                }()}),
         {"\"" + a + "\": ya existe el archivo \"D:\\p\\a.avi.sha256\" y no se ha partido (" +
          SystemErrorText(ERROR_FILE_EXISTS) + ").\n"}},
    };
    // SCOPED_TRACE puts the case's name on every failure inside the loop, since most cases share
    // the same path a and would otherwise read alike.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = RunFailureText(c.report);
        // An empty told list demands an exactly empty text, not merely one that lacks some piece.
        if (c.told.empty()) {
            EXPECT_EQ(text, "");
            continue;
        }
        // Each piece is searched on its own, so neither their order nor what lies between them is
        // checked.
        for (const std::string& piece : c.told)
            EXPECT_NE(text.find(piece), std::string::npos) << piece << " in: " << text;
    }
    // The last row failing leaves no row behind it.
    EXPECT_EQ(RunFailureText(cases[6].report).find("no se han partido"), std::string::npos);
}

// A code with no system message falls back to a Spanish text with the code in decimal; here
// 0x2FFFFFFF is written as 805306367.
TEST(RunFailureText, AnErrorWithoutASystemTextShowsItsCode) {
    EXPECT_EQ(SystemErrorText(0x2FFFFFFF), "código de error 805306367");
    // For a code the system knows, the text must not end in a period or a line break. The messages
    // put it in parentheses and close the sentence themselves, as in "(" + text + ")." in the
    // cases above, so a trailing period would be doubled.
    std::string text = SystemErrorText(ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(text.empty());
    EXPECT_NE(text.back(), '.');
    EXPECT_NE(text.back(), '\n');
}

} // namespace
