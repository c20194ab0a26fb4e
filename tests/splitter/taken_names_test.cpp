// Files already in the destination under a name an entry would write (one of its parts, its restorer): the entry
// is refused before its first part, naming the file, the file stays byte for byte as it was and the run goes on;
// names that are not one of its parts refuse nothing; and a file that appears mid-run ends the run untouched.
#include <gtest/gtest.h>

#include "folder_names.h"
#include "split_fixture.h"
#include "splitter/Partir/RunFailureText.h"
#include "splitter/Thread/Sidecars.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using split_test::PartsMatch;
using split_test::SplitFixture;
using test_support::Exists;
using test_support::Pattern;
using test_support::ReadBytes;
using test_support::TempDir;
using test_support::WriteBytes;

constexpr int kPartSize = 100;

// Every file a split of name into count parts leaves: its parts, its restorer and the files beside them.
std::vector<std::string> SplitFiles(const std::string& name, int count) {
    std::vector<std::string> files;
    for (int n = 0; n < count; ++n)
        files.push_back(name + "." + std::to_string(n));
    files.push_back("Restaurador de " + name + ".exe");
    for (const std::string& sidecar : SidecarNames(name))
        files.push_back(sidecar);
    return files;
}

std::vector<std::string> Sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
}

// The line of the end box for an entry refused because path is already there.
std::string RefusedLine(const std::string& source, const std::string& path) {
    return "\"" + source + "\": ya existe el archivo \"" + path + "\" y no se ha partido (";
}

SplitWorkerOptions RealWriters(SplitFixture& fx) {
    SplitWorkerOptions options = fx.Options();
    options.emitRestorer = {};
    options.writeSidecars = {};
    return options;
}

TEST(TakenNames, AFileUnderAPartsOrTheRestorersNameRefusesItsEntryAndANameOfNoPartDoesNot) {
    const std::string name = "datos.bin";
    struct Case {
        const char* title;
        int parts;                        // of the entry, kPartSize bytes each
        std::vector<std::string> files;   // already in the destination, the user's
        std::vector<std::string> folders; // already in the destination, as folders
        std::string refused;              // the name the refusal gives; empty when the entry is split
    };
    const Case cases[] = {
        {"an old first part", 3, {"datos.bin.0"}, {}, "datos.bin.0"},
        {"a middle part of ten", 10, {"datos.bin.5"}, {}, "datos.bin.5"},
        {"the last part of ten", 10, {"datos.bin.9"}, {}, "datos.bin.9"},
        {"several parts: the lowest is named", 10, {"datos.bin.7", "datos.bin.3", "datos.bin.12"}, {}, "datos.bin.3"},
        {"a part in other letters' case", 3, {"DATOS.BIN.1"}, {}, "datos.bin.1"},
        {"a folder under a part's name", 3, {}, {"datos.bin.2"}, "datos.bin.2"},
        {"the restorer", 3, {"Restaurador de datos.bin.exe"}, {}, "Restaurador de datos.bin.exe"},
        {"a part before the restorer", 3, {"Restaurador de datos.bin.exe", "datos.bin.1"}, {}, "datos.bin.1"},
        {"one past the last of three parts", 3, {"datos.bin.10", "datos.bin.3"}, {}, ""},
        {"numbers with a leading zero", 10, {"datos.bin.007", "datos.bin.00"}, {}, ""},
        {"other names that start like a part's",
         10,
         {"datos.bin.1x", "datos.bin.+1", "datos.bin.-1", "datos.bin. 1", "datos.bin.1.bak", "datos.bin"},
         {},
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        TempDir source, out;
        const std::vector<char> bytes = Pattern(static_cast<size_t>(c.parts * kPartSize - 50), 3);
        const std::vector<char> next = Pattern(150, 4);
        WriteBytes(source / name, bytes);
        WriteBytes(source / "luego.bin", next);
        std::vector<std::vector<char>> mine;
        for (size_t i = 0; i < c.files.size(); ++i) {
            mine.push_back(Pattern(333 + i, 50 + static_cast<unsigned>(i)));
            WriteBytes(out / c.files[i], mine.back());
        }
        for (const std::string& folder : c.folders)
            ASSERT_TRUE(CreateDirectoryA((out / folder).c_str(), nullptr));
        SplitFixture fx;
        fx.AddEntry(source / name, kPartSize);
        fx.AddEntry(source / "luego.bin", kPartSize);
        fx.prompts.folders = {out.path(), out.path()};
        ASSERT_TRUE(fx.Run(RealWriters(fx)));
        EXPECT_EQ(fx.report.end, SplitEnd::Completed);
        if (fx.report.entries.size() != 2u) {
            ADD_FAILURE() << fx.report.entries.size() << " entries";
            continue;
        }
        const EntryReport& entry = fx.report.entries[0];
        std::vector<std::string> expected = SplitFiles("luego.bin", 2);
        expected.insert(expected.end(), c.files.begin(), c.files.end());
        expected.insert(expected.end(), c.folders.begin(), c.folders.end());
        if (c.refused.empty()) {
            EXPECT_EQ(entry.outcome, EntryOutcome::Split);
            for (int n = 0; n < c.parts; ++n) {
                const auto begin = bytes.begin() + n * kPartSize;
                EXPECT_TRUE(ReadBytes(out / (name + "." + std::to_string(n))) ==
                            std::vector<char>(begin, std::min(begin + kPartSize, bytes.end())))
                    << "part " << n;
            }
            for (const std::string& file : SplitFiles(name, c.parts))
                expected.push_back(file);
        } else {
            EXPECT_EQ(entry.outcome, EntryOutcome::SkippedRefused);
            EXPECT_EQ(entry.refusal.problem, NameProblem::Exists);
            EXPECT_EQ(entry.refusal.name, out / c.refused);
            EXPECT_EQ(entry.error, static_cast<DWORD>(ERROR_FILE_EXISTS));
            const std::string text = RunFailureText(fx.report);
            EXPECT_NE(text.find(RefusedLine(source / name, out / c.refused)), std::string::npos) << text;
        }
        EXPECT_EQ(fx.report.entries[1].outcome, EntryOutcome::Split) << "the run goes on";
        EXPECT_TRUE(PartsMatch(out / "luego.bin", next, kPartSize, 2));
        // Nothing else was written: no part of a refused entry, no restorer.
        EXPECT_EQ(Sorted(test_support::FolderNames(out.path())), Sorted(expected));
        for (size_t i = 0; i < c.files.size(); ++i)
            EXPECT_TRUE(ReadBytes(out / c.files[i]) == mine[i]) << c.files[i] << " was changed";
    }
}

// The check lists the folder once rather than asking for each part: an entry of 2,147,483,647 parts (a sparse
// file of as many bytes, in parts of one byte) whose last part is there is refused at once.
TEST(TakenNames, TheLastOfTheMostPartsASplitCanHaveIsFoundWithoutAskingForEachPart) {
    TempDir source, out;
    const std::string name = "grande.bin";
    {
        HANDLE file =
            CreateFileW(winui::SystemPath(source / name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        LARGE_INTEGER end{};
        end.QuadPart = 2147483647;
        const bool sized = SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && SetEndOfFile(file);
        CloseHandle(file);
        ASSERT_TRUE(sized);
    }
    const std::vector<char> mine = Pattern(10, 7);
    WriteBytes(out / "grande.bin.2147483646", mine);
    WriteBytes(out / "grande.bin.2147483647", mine);
    SplitFixture fx;
    fx.AddEntry(source / name, 1);
    fx.prompts.folders = {out.path()};
    ASSERT_TRUE(fx.Run(RealWriters(fx)));
    ASSERT_EQ(fx.report.end, SplitEnd::Completed);
    ASSERT_EQ(fx.report.entries.size(), 1u);
    EXPECT_EQ(fx.report.entries[0].outcome, EntryOutcome::SkippedRefused);
    EXPECT_EQ(fx.report.entries[0].refusal.name, out / "grande.bin.2147483646");
    EXPECT_EQ(Sorted(test_support::FolderNames(out.path())),
              Sorted({"grande.bin.2147483646", "grande.bin.2147483647"}));
}

// A batch split into the sources' own folder whose later entry bears an earlier entry's first part's name: the
// earlier entry is refused, so the later one's source is never written over, and the later one is split whole.
TEST(TakenNames, AnEntryWhoseFirstPartIsALaterEntrysSourceIsRefused) {
    TempDir folder;
    const std::vector<char> first = Pattern(250, 31), second = Pattern(120, 32);
    WriteBytes(folder / "x", first);
    WriteBytes(folder / "x.0", second);
    SplitFixture fx;
    fx.AddEntry(folder / "x", kPartSize);
    fx.AddEntry(folder / "x.0", kPartSize);
    fx.prompts.folders = {folder.path(), folder.path()};
    ASSERT_TRUE(fx.Run(RealWriters(fx)));
    ASSERT_EQ(fx.report.end, SplitEnd::Completed);
    ASSERT_EQ(fx.report.entries.size(), 2u);
    EXPECT_EQ(fx.report.entries[0].outcome, EntryOutcome::SkippedRefused);
    EXPECT_EQ(fx.report.entries[0].refusal.problem, NameProblem::Exists);
    EXPECT_EQ(fx.report.entries[0].refusal.name, folder / "x.0");
    EXPECT_EQ(fx.report.entries[1].outcome, EntryOutcome::Split);
    EXPECT_TRUE(ReadBytes(folder / "x") == first);
    EXPECT_TRUE(ReadBytes(folder / "x.0") == second) << "a later entry's source was written over";
    EXPECT_TRUE(PartsMatch(folder / "x.0", second, kPartSize, 2));
    std::vector<std::string> expected = SplitFiles("x.0", 2);
    expected.push_back("x");
    expected.push_back("x.0");
    EXPECT_EQ(Sorted(test_support::FolderNames(folder.path())), Sorted(expected));
    const std::string text = RunFailureText(fx.report);
    EXPECT_NE(text.find(RefusedLine(folder / "x", folder / "x.0")), std::string::npos) << text;
}

// A file that appears under a part's name after the entry was checked is never written over: the run ends there,
// naming it, the parts already written whole stay and the later entry is not split.
TEST(TakenNames, APartThatAppearsMidRunEndsTheRunAndStaysAsItIs) {
    TempDir source, out;
    const std::string name = "datos.bin";
    const std::vector<char> bytes = Pattern(250, 5), mine = Pattern(77, 6);
    WriteBytes(source / name, bytes);
    WriteBytes(source / "luego.bin", Pattern(50, 7));
    SplitFixture fx;
    fx.AddEntry(source / name, kPartSize);
    fx.AddEntry(source / "luego.bin", kPartSize);
    fx.prompts.folders = {out.path(), out.path()};
    SplitWorkerOptions options = RealWriters(fx);
    const std::string appearing = out / "datos.bin.1";
    options.probe = [&](const SplitProbe& probe) {
        if (probe.point == SplitProbe::Point::PartDone && probe.row == 0 && probe.part == 0)
            WriteBytes(appearing, mine);
    };
    ASSERT_TRUE(fx.Run(std::move(options)));
    ASSERT_EQ(fx.report.end, SplitEnd::Failed);
    ASSERT_TRUE(fx.report.failure);
    EXPECT_EQ(fx.report.failure->operation, SplitOperation::CreatePart);
    EXPECT_EQ(fx.report.failure->path, appearing);
    EXPECT_EQ(fx.report.failure->error, static_cast<DWORD>(ERROR_FILE_EXISTS));
    EXPECT_EQ(fx.report.entries.size(), 1u) << "the later file is not split";
    EXPECT_TRUE(ReadBytes(appearing) == mine) << "the file that appeared was written over";
    EXPECT_TRUE(ReadBytes(out / "datos.bin.0") == std::vector<char>(bytes.begin(), bytes.begin() + kPartSize));
    EXPECT_EQ(Sorted(test_support::FolderNames(out.path())), Sorted({"datos.bin.0", "datos.bin.1"}));
    const std::string text = RunFailureText(fx.report);
    EXPECT_NE(text.find("no se pudo crear la parte \"" + appearing + "\""), std::string::npos) << text;
}

} // namespace
