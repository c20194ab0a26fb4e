// The split worker on real files: the part table, the destination question, unopenable sources, a second split
// over an earlier one, a drive root, failures, and the termination handler once on every way out.
#include <gtest/gtest.h>

#include "held_file.h"
#include "folder_names.h"
#include "split_fixture.h"
#include "splitter/Messages.h"
#include "splitter/Thread/PartNaming.h"
#include "splitter/Thread/PartTable.h"

namespace {

using split_test::PartsMatch;
using split_test::SplitFixture;
using test_support::Exists;
using test_support::Pattern;
using test_support::ReadBytes;
using test_support::TempDir;
using test_support::WriteBytes;

// One row of the part table: a source of T bytes cut with the part size P as typed gives parts of
// R whole bytes, C of them.
struct TableCase {
    int size;          // T
    double partSize;   // P
    int wholePartSize; // R
    int partCount;     // C
};

TEST(SplitWorker, CutsEveryFileOfTheListIntoItsPartTable) {
    // Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and 4194305.5 gives 4194306. C is
    // T divided by R rounded up, so 3001 in parts of 1000 is 4, 5 in parts of 2 is 3 (2, 2, 1),
    // and an empty file has 0 parts.
    const TableCase cases[] = {
        {3000, 1000, 1000, 3},
        {3001, 1000, 1000, 4},
        {999, 1000, 1000, 1},
        {0, 1000, 1000, 0},
        {2000, 1000, 1000, 2},
        {4529848, 1509949.44, 1509949, 4},
        {5, 2.5, 2, 3},
        {7, 3.5, 4, 2},
        {100000, 250, 250, 400},
        {700, 1, 1, 700},
        {10 * 1024 * 1024 + 7, 4 * 1024 * 1024 + 1.5, 4 * 1024 * 1024 + 2, 3},
    };
    SplitFixture fx;
    TempDir source;
    // Each row gets its own destination, so one row's parts and restorer cannot be taken for
    // another's.
    std::vector<TempDir> destinations(std::size(cases));
    std::vector<std::vector<char>> contents;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const TableCase& c = cases[i];
        // The helpers are checked against the table first, so a wrong expectation shows up before
        // the run could hide it behind a file mismatch.
        ASSERT_EQ(WholeBytePartSize(c.partSize), c.wholePartSize);
        ASSERT_EQ(PartCount(c.size, c.wholePartSize), c.partCount);
        std::string path = source / ("file" + std::to_string(i) + ".bin");
        contents.push_back(Pattern(static_cast<size_t>(c.size), static_cast<unsigned>(i + 1)));
        WriteBytes(path, contents.back());
        fx.AddEntry(path, c.partSize);
        fx.prompts.folders.push_back(destinations[i].path()); // the browser gives no final backslash
    }
    // One run splits all eleven rows in list order, taking the listed folders in the same order.
    ASSERT_TRUE(fx.Run());
    EXPECT_EQ(fx.handlerRuns, 1);
    // The termination handler runs on the thread that called Run, not on the worker's own thread.
    EXPECT_EQ(fx.handlerThread, GetCurrentThreadId());
    EXPECT_EQ(fx.report.end, SplitEnd::Completed);
    ASSERT_EQ(fx.report.entries.size(), std::size(cases));
    auto restorers = fx.Restorers();
    ASSERT_EQ(restorers.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const TableCase& c = cases[i];
        std::string name = "file" + std::to_string(i) + ".bin";
        EXPECT_TRUE(PartsMatch(destinations[i] / name, contents[i], c.wholePartSize, c.partCount)) << name;
        EXPECT_EQ(restorers[i].folder, destinations[i].folder());
        EXPECT_EQ(restorers[i].fileName, name);
        EXPECT_EQ(restorers[i].partCount, c.partCount);
        // The restorer records the source's size and CRC-32; the CRC is compared with one the test
        // computes itself.
        EXPECT_EQ(restorers[i].check.size, c.size);
        EXPECT_EQ(restorers[i].check.crc, split_test::ReferenceCrc(contents[i])) << "the file's CRC-32";
        EXPECT_EQ(fx.report.entries[i].outcome, EntryOutcome::Split);
        EXPECT_EQ(fx.report.entries[i].partCount, c.partCount);
        EXPECT_EQ(ReadBytes(source / name), contents[i]) << "the source must stay as it was";
    }
    // The bar shows the last file: its size as the range, all of it done.
    EXPECT_EQ(fx.bar.Maximum(), cases[std::size(cases) - 1].size);
    // The last case is 10 MiB plus 7 bytes, for both the range and the position.
    EXPECT_EQ(fx.bar.Position(), cases[std::size(cases) - 1].size);
    // The folder prompt's caption names the row's file.
    EXPECT_EQ(fx.prompts.captions[0], "Seleccione el directorio de destino de los trozos de: file0.bin");
}

TEST(SplitWorker, TheDestinationQuestionDecidesWhereTheRowGoes) {
    SplitFixture fx;
    TempDir source, chosen;
    std::vector<std::vector<char>> contents;
    for (int i = 0; i < 5; ++i) {
        std::string name = "f";
        name += std::to_string(i);
        contents.push_back(Pattern(2500, static_cast<unsigned>(i + 10)));
        WriteBytes(source / name, contents.back());
        fx.AddEntry(source / name, 1000);
    }
    // With no folder given, the worker asks whether to use the source's folder and takes the
    // answers in order. Row 0 answers Yes and row 1 No; row 2 gets a folder and no question; row 3
    // answers Cancel.
    fx.prompts.folders = {std::nullopt, std::nullopt, chosen.path(), std::nullopt};
    fx.prompts.answers = {IDYES, IDNO, IDCANCEL};
    ASSERT_TRUE(fx.Run());
    EXPECT_EQ(fx.handlerRuns, 1);
    EXPECT_EQ(fx.report.end, SplitEnd::Cancelled);
    // Four captions for rows 0 to 3: Cancel on row 3 ends the run, so row 4 gets no prompt and no
    // entry.
    EXPECT_EQ(fx.prompts.captions.size(), 4u) << "the row after Cancel is never prompted for";
    EXPECT_EQ(fx.prompts.questions, 3);
    ASSERT_EQ(fx.report.entries.size(), 4u);
    // Yes: the source's own folder.
    EXPECT_TRUE(PartsMatch(source / "f0", contents[0], 1000, 3));
    EXPECT_EQ(fx.report.entries[0].folder, source.folder());
    // No: nothing for that row, and the next row is asked for.
    EXPECT_FALSE(Exists(source / "f1.0"));
    EXPECT_EQ(fx.report.entries[1].outcome, EntryOutcome::SkippedNoFolder);
    // Row 2 went to the folder the browser gave, with no question asked.
    EXPECT_TRUE(PartsMatch(chosen / "f2", contents[2], 1000, 3));
    // Row 3 was cancelled and row 4 never reached, so neither has a part beside its source.
    EXPECT_FALSE(Exists(source / "f3.0"));
    EXPECT_FALSE(Exists(source / "f4.0"));
    auto restorers = fx.Restorers();
    ASSERT_EQ(restorers.size(), 2u);
    EXPECT_EQ(restorers[0].folder, source.folder());
    EXPECT_EQ(restorers[1].folder, chosen.folder());
}

TEST(SplitWorker, AYesWhoseFolderCannotBeFoundFailsTheRowInsteadOfTakingTheDrivesRoot) {
    SplitFixture fx;
    TempDir source;
    WriteBytes(source / "b", Pattern(10));
    // A name without a folder is taken in the current folder; this one is too long to be made a full path, even
    // in the long form of 32,767 characters.
    fx.AddEntry(std::string(40000, 'r'), 4);
    fx.AddEntry(source / "b", 4);
    // The only answer is Yes, for row 0's question; the run fails on that row, so no second answer
    // is needed.
    fx.prompts.answers = {IDYES};
    ASSERT_TRUE(fx.Run());
    EXPECT_EQ(fx.handlerRuns, 1);
    EXPECT_EQ(fx.report.end, SplitEnd::Failed);
    ASSERT_TRUE(fx.report.failure);
    EXPECT_EQ(fx.report.failure->operation, SplitOperation::FindFolder);
    EXPECT_EQ(fx.report.failure->error, static_cast<DWORD>(ERROR_FILENAME_EXCED_RANGE));
    ASSERT_EQ(fx.report.entries.size(), 1u);
    // The failure comes before a folder is settled, so the entry's folder is empty.
    EXPECT_EQ(fx.report.entries[0].folder, "") << "no folder was settled";
    EXPECT_EQ(fx.prompts.captions.size(), 1u) << "the next row is not reached";
}

TEST(SplitWorker, AQuestionThatCannotBeShownEndsTheRunAsAFailure) {
    SplitFixture fx;
    TempDir source;
    WriteBytes(source / "a", Pattern(10));
    fx.AddEntry(source / "a", 4);
    fx.AddEntry(source / "a", 4);
    // A box answer of 0 is taken as a box that could not be shown. That ends the run as a Prompt
    // failure before row 0 writes anything.
    fx.prompts.answers = {0};
    ASSERT_TRUE(fx.Run());
    EXPECT_EQ(fx.handlerRuns, 1);
    EXPECT_EQ(fx.report.end, SplitEnd::Failed);
    ASSERT_TRUE(fx.report.failure);
    EXPECT_EQ(fx.report.failure->operation, SplitOperation::Prompt);
    EXPECT_EQ(fx.prompts.captions.size(), 1u);
    EXPECT_FALSE(Exists(source / "a.0"));
}

TEST(SplitWorker, ASourceThatCannotBeOpenedIsSkippedAfterItsPromptAndLeftAlone) {
    SplitFixture fx;
    TempDir source, out;
    // The four rows cover each open result: good is split, missing gives ERROR_FILE_NOT_FOUND,
    // readonly gives ERROR_ACCESS_DENIED, and held gives ERROR_SHARING_VIOLATION.
    auto good = Pattern(3000, 3);
    auto readOnly = Pattern(3000, 4);
    auto held = Pattern(3000, 5);
    WriteBytes(source / "good", good);
    WriteBytes(source / "readonly", readOnly);
    SetFileAttributesW(winui::SystemPath(source / "readonly").c_str(), FILE_ATTRIBUTE_READONLY);
    WriteBytes(source / "held", held);
    // The held source stays open in this process, so the worker's own open of it fails.
    test_support::HeldFile hold(source / "held");
    ASSERT_TRUE(hold.Held());
    fx.AddEntry(source / "good", 1000);
    fx.AddEntry(source / "missing", 1000);
    fx.AddEntry(source / "readonly", 1000);
    fx.AddEntry(source / "held", 1000);
    for (int i = 0; i < 4; ++i)
        fx.prompts.folders.push_back(out.path());
    ASSERT_TRUE(fx.Run());
    EXPECT_EQ(fx.handlerRuns, 1);
    EXPECT_EQ(fx.report.end, SplitEnd::Completed);
    EXPECT_EQ(fx.prompts.captions.size(), 4u) << "every row is prompted for before its source is opened";
    ASSERT_EQ(fx.report.entries.size(), 4u);
    EXPECT_EQ(fx.report.entries[0].outcome, EntryOutcome::Split);
    // Where read-only files are writable all the same (an administrator's account under wine), the read-only
    // row is split like any other; everywhere else it is skipped.
    HANDLE probe = CreateFileW(winui::SystemPath(source / "readonly").c_str(), GENERIC_WRITE,
                               FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    // If the write open fails, the read-only attribute is enforced on this system, and the worker
    // must skip that row too.
    const bool readOnlyHolds = probe == INVALID_HANDLE_VALUE;
    if (!readOnlyHolds)
        CloseHandle(probe);
    // Indexed by row; row 0 is split, so its 0 is never compared.
    const DWORD expected[] = {0, ERROR_FILE_NOT_FOUND, ERROR_ACCESS_DENIED, ERROR_SHARING_VIOLATION};
    for (size_t i = 1; i < 4; ++i) {
        if (i == 2 && !readOnlyHolds)
            continue;
        EXPECT_EQ(fx.report.entries[i].outcome, EntryOutcome::SkippedNotOpened) << i;
        EXPECT_EQ(fx.report.entries[i].error, expected[i]) << i;
    }
    EXPECT_FALSE(Exists(out / "missing.0"));
    EXPECT_EQ(Exists(out / "readonly.0"), !readOnlyHolds);
    EXPECT_FALSE(Exists(out / "held.0"));
    // Either only good has a restorer, or good and readonly do when the attribute is not enforced.
    EXPECT_EQ(fx.Restorers().size(), readOnlyHolds ? 1u : 2u);
    EXPECT_EQ(ReadBytes(source / "readonly"), readOnly);
    // The worker leaves the read-only attribute set.
    EXPECT_EQ(GetFileAttributesW(winui::SystemPath(source / "readonly").c_str()) & FILE_ATTRIBUTE_READONLY,
              static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
    // Skipped rows leave the bar as the last file split left it.
    EXPECT_EQ(fx.bar.Maximum(), 3000);
    // 3000 is the size of the last source actually split.
    EXPECT_EQ(fx.bar.Position(), 3000);
}

// A second split into the folder of the first finds the first's parts there: it is refused before it writes
// anything, and every part of the first stays as it was.
TEST(SplitWorker, ASecondSplitIntoTheFolderOfTheFirstIsRefusedAndLeavesItsParts) {
    TempDir source, out;
    // The first split writes movie.avi.0 to .9 from 10000 bytes. The second source of 3500 bytes
    // would need .0 to .3, which already exist.
    auto first = Pattern(10000, 7);
    WriteBytes(source / "movie.avi", first);
    {
        SplitFixture fx;
        fx.AddEntry(source / "movie.avi", 1000);
        fx.prompts.folders = {out.path()};
        ASSERT_TRUE(fx.Run());
        ASSERT_TRUE(PartsMatch(out / "movie.avi", first, 1000, 10));
    }
    auto second = Pattern(3500, 8);
    WriteBytes(source / "movie.avi", second);
    SplitFixture fx;
    fx.AddEntry(source / "movie.avi", 1000);
    fx.prompts.folders = {out.path()};
    ASSERT_TRUE(fx.Run());
    // A refusal skips the row without failing the run, so the run still ends as Completed.
    EXPECT_EQ(fx.report.end, SplitEnd::Completed);
    ASSERT_EQ(fx.report.entries.size(), 1u);
    EXPECT_EQ(fx.report.entries[0].outcome, EntryOutcome::SkippedRefused);
    // The refusal names the first part name found in use.
    EXPECT_EQ(fx.report.entries[0].refusal.name, out / "movie.avi.0");
    EXPECT_TRUE(PartsMatch(out / "movie.avi", first, 1000, 10));
    EXPECT_TRUE(fx.Restorers().empty());
}

// Parts written to the root of the system drive, removed again on every way out.
class RootParts {
public:
    // Removes the names .0 through .count, with n running up to count_ inclusive. It does so in
    // the constructor, against leftovers of an earlier run, and in the destructor, so even a
    // failed assertion leaves the drive root clean.
    RootParts(std::string name, int count) : name_(std::move(name)), count_(count) { Remove(); }
    ~RootParts() { Remove(); }
    // Copying is deleted so no second object removes the same names.
    RootParts(const RootParts&) = delete;
    RootParts& operator=(const RootParts&) = delete;

private:
    void Remove() {
        for (int n = 0; n <= count_; ++n)
            DeleteFileW(winui::SystemPath("C:\\" + name_ + "." + std::to_string(n)).c_str());
    }
    std::string name_;
    int count_;
};

// The folder is a drive root that already ends in a backslash. The parts must go to C:\name.0, and
// the recorded folders keep the root as given.
TEST(SplitWorker, ADriveRootGetsNoSecondBackslash) {
    SplitFixture fx;
    TempDir source;
    // The process id in the name keeps test processes running at the same time from using the same
    // root files.
    const std::string name = "fragmo_root_" + std::to_string(GetCurrentProcessId()) + ".img";
    RootParts cleanup(name, 3);
    auto bytes = Pattern(2500, 9);
    WriteBytes(source / name, bytes);
    fx.AddEntry(source / name, 1000);
    fx.prompts.folders = {std::string("C:\\")};
    ASSERT_TRUE(fx.Run());
    EXPECT_EQ(fx.report.end, SplitEnd::Completed);
    EXPECT_TRUE(PartsMatch("C:\\" + name, bytes, 1000, 3));
    ASSERT_EQ(fx.Restorers().size(), 1u);
    EXPECT_EQ(fx.Restorers()[0].folder, "C:\\");
    EXPECT_EQ(fx.report.entries[0].folder, "C:\\");
}

TEST(SplitWorker, AnEmptyListEndsAtOnceWithoutAPrompt) {
    SplitFixture fx;
    // With no rows the run completes, the handler runs once and no prompt is shown.
    ASSERT_TRUE(fx.Run());
    EXPECT_EQ(fx.handlerRuns, 1);
    EXPECT_EQ(fx.report.end, SplitEnd::Completed);
    EXPECT_TRUE(fx.prompts.captions.empty());
}

// Makes a file of size bytes that holds no data: a sparse file costs nothing however large.
void MakeSparse(const std::string& path, int64_t size) {
    // CREATE_ALWAYS replaces any earlier file of that name; no sharing is granted while it is
    // open.
    HANDLE file = CreateFileW(winui::SystemPath(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    // Inside a void helper a failed ASSERT returns from the helper only, not from the calling
    // test.
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << path;
    LARGE_INTEGER at{};
    at.QuadPart = size;
    // Moving the pointer to size and setting the end there gives the file that length without
    // writing a byte.
    EXPECT_TRUE(SetFilePointerEx(file, at, nullptr, FILE_BEGIN) && SetEndOfFile(file));
    CloseHandle(file);
}

TEST(SplitWorker, FailuresEndTheRunWithTheirOperationAndTheHandlerRunsOnce) {
    TempDir source, out;
    const auto bytes = Pattern(3000, 11);
    WriteBytes(source / "a", bytes);
    WriteBytes(source / "b", bytes);
    // 2^31 + 1 bytes in parts of 1 byte make 2147483649 parts, which is the TooManyParts case.
    MakeSparse(source / "enorme", (int64_t{1} << 31) + 1);

    // Each case ends the run on row 0 a different way. The part-size texts are "mil" (no number),
    // 0.5 (below one whole byte) and 4294967296, which is 2^32 bytes. With 1000, the 3000 bytes of
    // a make 3 parts.
    struct Case {
        const char* title;
        std::string path;         // row 0; row 1 is always b in parts of 1000
        std::string partSize;     // row 0's part-size text
        bool restorerFails;       // the restorer step of row 0 fails
        SplitOperation operation; // what ended the run
        DWORD error;
        int wholeParts; // of row 0
    } cases[] = {
        {"a part size that is no number", source / "a", "mil", false, SplitOperation::ParsePartSize, ERROR_INVALID_DATA,
         0},
        {"a part size below one whole byte", source / "a", winui::FormatGeneral(0.5), false,
         SplitOperation::ParsePartSize, ERROR_INVALID_DATA, 0},
        {"a part size of 4 GiB, beyond what FAT32 holds", source / "a", "4294967296", false,
         SplitOperation::ParsePartSize, ERROR_INVALID_DATA, 0},
        {"a source that now needs more parts than a restorer counts", source / "enorme", "1", false,
         SplitOperation::TooManyParts, ERROR_FILE_TOO_LARGE, 0},
        {"a part that cannot be created: a folder of that name appears in the way", source / "a", "1000", false,
         SplitOperation::CreatePart, ERROR_FILE_EXISTS, 1},
        {"the restorer step fails", source / "a", "1000", true, SplitOperation::EmitRestorer, ERROR_DISK_FULL, 3},
    };
    // All cases share one output folder, so each removes what it left before the next begins.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        const std::string name = FileNameOf(c.path);
        const bool folderInTheWay = c.operation == SplitOperation::CreatePart;
        SplitFixture fx;
        if (c.restorerFails)
            fx.restorerFailure = SplitFailure{SplitOperation::EmitRestorer, out / "Restaurador de a.exe", c.error};
        // The part size goes in as text, so unparsable values reach the worker's own parsing.
        fx.AddEntryText(c.path, c.partSize);
        fx.AddEntry(source / "b", 1000);
        fx.prompts.folders = {out.path(), out.path()};
        SplitWorkerOptions options = fx.Options();
        // The folder appears after the entry was checked, while its first part is written.
        options.probe = [&](const SplitProbe& probe) {
            // The folder is made after part 0 of row 0 is done and before part 1 is created, so a
            // folder named like part 1 makes that create fail.
            if (folderInTheWay && probe.point == SplitProbe::Point::PartDone && probe.row == 0 && probe.part == 0) {
                CreateDirectoryW(winui::SystemPath(out / (name + ".1")).c_str(), nullptr);
                WriteBytes(out / (name + ".1\\inside"), Pattern(5, 12));
            }
        };
        ASSERT_TRUE(fx.Run(std::move(options)));
        EXPECT_EQ(fx.handlerRuns, 1);
        EXPECT_EQ(fx.report.end, SplitEnd::Failed);
        ASSERT_TRUE(fx.report.failure);
        EXPECT_EQ(fx.report.failure->operation, c.operation);
        EXPECT_EQ(fx.report.failure->error, c.error);
        EXPECT_EQ(fx.prompts.captions.size(), 1u) << "the row after the failure is never reached";
        ASSERT_EQ(fx.report.entries.size(), 1u);
        // Whole parts before the failure: none when the part size is refused or the count is too
        // large, 1 when part 1 cannot be created, and 3 when only the restorer fails.
        EXPECT_EQ(fx.report.entries[0].partCount, c.wholeParts);
        // With the folder in the way, a.1 is a folder, so only the other cases check the part
        // files.
        if (c.wholeParts > 0 && !folderInTheWay) {
            EXPECT_TRUE(PartsMatch(out / name, bytes, 1000, c.wholeParts));
        } else if (!folderInTheWay) {
            EXPECT_FALSE(Exists(out / (name + ".0")));
        }
        // Row b is never reached in any case, so it never writes a part.
        EXPECT_FALSE(Exists(out / "b.0"));
        // A restorer entry exists only in the case where the restorer step ran and failed.
        EXPECT_EQ(fx.Restorers().size(), c.restorerFails ? 1u : 0u);
        if (folderInTheWay) {
            // The failure names the path that could not be created, and the folder with its file
            // inside stays untouched.
            EXPECT_EQ(fx.report.failure->path, out / (name + ".1"));
            EXPECT_EQ(ReadBytes(out / (name + ".1\\inside")), Pattern(5, 12)) << "the folder stays as it was";
            test_support::RemoveTree(out / (name + ".1"));
        }
        // Parts .0 to .3 are removed, or the next case would find them and refuse its row.
        for (int n = 0; n < 4; ++n)
            DeleteFileW(winui::SystemPath(out / (name + "." + std::to_string(n))).c_str());
    }
    EXPECT_EQ(ReadBytes(source / "a"), bytes) << "the source must stay as it was";
}

TEST(SplitWorker, APartNamePastTheLongestNameIsRefusedBeforeAnyPartIsWritten) {
    TempDir source, out;
    // 253 letters: "….0" to "….9" are names of 255 characters, "….10" would be 256; "Restaurador de ….exe" is
    // longer still, so the entry is refused either way, naming the first name found too long: the last part's,
    // then the restorer's.
    const std::string name(253, 'p');
    const auto bytes = Pattern(1100, 61);
    WriteBytes(source / name, bytes);
    struct Case {
        const char* partSize;
        std::string refused;
    } cases[] = {{"100", name + ".10"}, {"110", "Restaurador de " + name + ".exe"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.partSize);
        SplitFixture fx;
        fx.AddEntryText(source / name, c.partSize);
        fx.prompts.folders = {out.path()};
        ASSERT_TRUE(fx.Run());
        EXPECT_EQ(fx.handlerRuns, 1);
        // A refused entry only skips its row, so the run still completes.
        EXPECT_EQ(fx.report.end, SplitEnd::Completed);
        ASSERT_EQ(fx.report.entries.size(), 1u);
        EXPECT_EQ(fx.report.entries[0].outcome, EntryOutcome::SkippedRefused);
        EXPECT_EQ(fx.report.entries[0].refusal.problem, NameProblem::NameTooLong);
        EXPECT_EQ(fx.report.entries[0].refusal.name, c.refused) << "the refusal names the file";
        EXPECT_EQ(fx.report.entries[0].error, static_cast<DWORD>(ERROR_FILENAME_EXCED_RANGE));
        // The names are checked before anything is written, so the output folder stays empty.
        EXPECT_TRUE(test_support::FolderNames(out.path()).empty()) << "nothing may be written";
        EXPECT_TRUE(fx.Restorers().empty());
    }
    EXPECT_EQ(ReadBytes(source / name), bytes);
}

// Two rows of the same name into one folder: the second finds the first's parts there and is refused, and the
// first's parts and restorer stay.
TEST(SplitWorker, TwoRowsOfTheSameNameAndDestinationLeaveTheFirstRowsParts) {
    TempDir first, second, out;
    // The same file name in two folders goes into one output folder. The 3500 bytes make x.bin.0
    // to .3; the 1500 bytes would need .0 and .1, which are already taken.
    const auto a = Pattern(3500, 51), b = Pattern(1500, 52);
    WriteBytes(first / "x.bin", a);
    WriteBytes(second / "x.bin", b);
    SplitFixture fx;
    fx.AddEntry(first / "x.bin", 1000);
    fx.AddEntry(second / "x.bin", 1000);
    fx.prompts.folders = {out.path(), out.path()};
    ASSERT_TRUE(fx.Run());
    EXPECT_EQ(fx.report.end, SplitEnd::Completed);
    ASSERT_EQ(fx.report.entries.size(), 2u);
    EXPECT_EQ(fx.report.entries[1].outcome, EntryOutcome::SkippedRefused);
    EXPECT_EQ(fx.report.entries[1].refusal.name, out / "x.bin.0");
    EXPECT_TRUE(PartsMatch(out / "x.bin", a, 1000, 4));
    auto restorers = fx.Restorers();
    ASSERT_EQ(restorers.size(), 1u);
    // The one restorer is the first row's, counting its 4 parts.
    EXPECT_EQ(restorers[0].partCount, 4);
}

TEST(SplitWorker, ASourceThatShrinksWhileBeingSplitEndsTheRunWithoutWritingZeros) {
    SplitFixture fx;
    TempDir source, out;
    auto bytes = Pattern(5000, 13);
    WriteBytes(source / "a", bytes);
    // Part 0 reads bytes 0 to 1999, then the probe cuts the source to 2500. Part 1 finds only 500
    // of its 2000 bytes, and the read ends with ERROR_HANDLE_EOF.
    fx.AddEntry(source / "a", 2000);
    fx.prompts.folders = {out.path()};
    SplitWorkerOptions options = fx.Options();
    const std::string path = source / "a";
    options.probe = [path](const SplitProbe& probe) {
        if (probe.point == SplitProbe::Point::PartDone && probe.part == 0) {
            // Another program cuts the file down to 2,500 bytes.
            HANDLE file = CreateFileW(winui::SystemPath(path).c_str(), GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
            LARGE_INTEGER at{};
            at.QuadPart = 2500;
            SetFilePointerEx(file, at, nullptr, FILE_BEGIN);
            SetEndOfFile(file);
            CloseHandle(file);
        }
    };
    ASSERT_TRUE(fx.Run(std::move(options)));
    EXPECT_EQ(fx.handlerRuns, 1);
    EXPECT_EQ(fx.report.end, SplitEnd::Failed);
    ASSERT_TRUE(fx.report.failure);
    EXPECT_EQ(fx.report.failure->operation, SplitOperation::ReadSource);
    EXPECT_EQ(fx.report.failure->error, static_cast<DWORD>(ERROR_HANDLE_EOF));
    // The failure names the source being read, not the part being written.
    EXPECT_EQ(fx.report.failure->path, path);
    EXPECT_TRUE(fx.Restorers().empty());
    // What is on disk is the file's own bytes and nothing else.
    auto part1 = ReadBytes(out / "a.1");
    // Part 1 stays on disk with what was read: bytes from offset 2000 of the original, shorter
    // than a whole part.
    EXPECT_TRUE(std::equal(part1.begin(), part1.end(), bytes.begin() + 2000));
    EXPECT_LT(part1.size(), 2000u);
}

// Another program writes over the first bytes of the source after part 0 was read, keeping its size; or only
// opens it for writing and writes nothing. The file system's clock moves in steps of some milliseconds: the
// writer comes a moment after the cut began, as another program does.
TEST(SplitWorker, ASourceWrittenToInPlaceWhileBeingSplitGetsNoRestorer) {
    // Run twice: once the probe overwrites the first 3 bytes, and once it only opens the source
    // for writing.
    for (bool writes : {true, false}) {
        SCOPED_TRACE(writes ? "bytes written in place" : "opened for writing, nothing written");
        SplitFixture fx;
        TempDir source, out;
        const std::vector<char> bytes = Pattern(5000, 14);
        const std::string path = source / "a";
        WriteBytes(path, bytes);
        fx.AddEntry(path, 2000);
        fx.prompts.folders = {out.path()};
        SplitWorkerOptions options = fx.Options();
        options.probe = [path, writes](const SplitProbe& probe) {
            // The probe acts once, after part 0 is done, when the first 3 bytes are already in
            // part 0.
            if (probe.point != SplitProbe::Point::PartDone || probe.part != 0)
                return;
            Sleep(50);
            HANDLE file = CreateFileW(winui::SystemPath(path).c_str(), GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
            DWORD written = 0;
            if (writes)
                WriteFile(file, "XYZ", 3, &written, nullptr);
            CloseHandle(file);
        };
        ASSERT_TRUE(fx.Run(std::move(options)));
        EXPECT_EQ(fx.handlerRuns, 1);
        // The source keeps its 5000 bytes, so only its content has changed, not its length.
        EXPECT_EQ(ReadBytes(path).size(), bytes.size());
        // 5000 bytes in parts of 2000 make 3 parts of 2000, 2000 and 1000, all from the content as
        // it was first written.
        EXPECT_TRUE(PartsMatch(out / "a", bytes, 2000, 3)) << "the parts hold the bytes as they were read";
        if (writes) {
            EXPECT_EQ(fx.report.end, SplitEnd::Failed);
            ASSERT_TRUE(fx.report.failure);
            EXPECT_EQ(fx.report.failure->operation, SplitOperation::SourceChanged);
            EXPECT_EQ(fx.report.failure->path, path);
            EXPECT_TRUE(fx.Restorers().empty()) << "a restorer claims a file that never existed whole";
        } else {
            // An open without a write is not taken as a change, so the run completes and gets its
            // restorer.
            EXPECT_EQ(fx.report.end, SplitEnd::Completed);
            EXPECT_EQ(fx.Restorers().size(), 1u);
        }
    }
}

TEST(SplitWorker, MessagesAreExactAndTheBoxCaptionNamesTheMaker) {
    // The message texts are compared character for character.
    EXPECT_STREQ(MessageText(Message::NoFolderChosen),
                 "No ha elegido ninguna ruta donde colocar las partes, ¿ desea usar la ruta donde esta "
                 "el archivo original ?");
    EXPECT_STREQ(MessageText(Message::RestorerPrefix), "Restaurador de ");
    EXPECT_STREQ(MessageText(Message::TotalParts), "Se harán un total de \"%d\" partes");
    // rfind from position 0 checks that the caption starts with that prefix; the next check
    // requires that it ends with ']'.
    EXPECT_EQ(BoxCaption().rfind("Fragmo XL [ ", 0), 0u);
    EXPECT_EQ(BoxCaption().back(), ']');
}

} // namespace
