// Splits that cannot finish, run through the whole splitter: a disk that fills up, a read-only destination,
// sources that are held, vanish, shrink or grow, and names the platform's paths cannot hold. Each run must end
// with one box that names the file and the reason, keep the source as it was, leave the parts already written
// as the source's own bytes, write nothing outside the chosen folder, and empty the list once.
#include <gtest/gtest.h>

#include "held_file.h"
#include "folder_names.h"
#include "splitter/Messages.h"
#include "splitter/Partir/RunFailureText.h"
#include "whole_program.h"

#include <algorithm>

using faults::WholeProgram;
using test_support::DriveFolder;
using test_support::Exists;
using test_support::FolderNames;
using test_support::Pattern;
using test_support::ReadBytes;
using test_support::TempDir;
using test_support::WriteBytes;

namespace {

class SplitFaults : public ::testing::Test {
protected:
    static void SetUpTestSuite() { WholeProgram::Start(); }
};

// Checks that the parts in folder are whole parts of the source and nothing else: a part that was being written
// when the run ended must be gone. Returns the number of whole parts.
::testing::AssertionResult OnlyWholeParts(const std::string& baseName, const std::vector<char>& source, size_t partSize,
                                          int& wholeParts) {
    wholeParts = 0;
    for (int n = 0;; ++n) {
        std::string part = baseName + "." + std::to_string(n);
        if (!Exists(part))
            return ::testing::AssertionSuccess();
        std::vector<char> bytes = ReadBytes(part);
        size_t begin = static_cast<size_t>(n) * partSize;
        size_t full = std::min(partSize, source.size() - std::min(begin, source.size()));
        if (bytes.size() != full)
            return ::testing::AssertionFailure() << "part " << n << " holds " << bytes.size() << " of " << full;
        if (!std::equal(bytes.begin(), bytes.end(), source.begin() + static_cast<std::ptrdiff_t>(begin)))
            return ::testing::AssertionFailure() << "part " << n << " holds bytes that are not the source's";
        ++wholeParts;
    }
}

// Opens the source as another program would while the worker has it open, and cuts it or lengthens it.
void ResizeSource(const std::string& path, long long size) {
    HANDLE file = CreateFileW(winui::SystemPath(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
    LARGE_INTEGER at{};
    at.QuadPart = size;
    SetFilePointerEx(file, at, nullptr, FILE_BEGIN);
    SetEndOfFile(file);
    CloseHandle(file);
}

// The same, writing other bytes over the source's first ones: its size stays.
void OverwriteSource(const std::string& path) {
    HANDLE file = CreateFileW(winui::SystemPath(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
    const char other[16] = "otros 16 bytes.";
    DWORD written = 0;
    WriteFile(file, other, sizeof other, &written, nullptr);
    CloseHandle(file);
}

struct FaultCase {
    const char* title;
    int size;
    int partSize;
    bool sourceChanges;            // shrunk or grown by another program while the worker reads it
    std::vector<std::string> told; // pieces the box must hold besides the source's quoted path
    int wholeParts;                // whole parts that must stay
};

// Runs one case: the source in its own folder, the destination given, the probe given; checks everything the
// user relies on after a failed run.
void RunFault(const FaultCase& c, const std::string& sourcePath, const std::string& destination,
              std::function<void(const SplitProbe&)> probe = {}) {
    SCOPED_TRACE(c.title);
    const std::vector<char> bytes = Pattern(static_cast<size_t>(c.size), static_cast<unsigned>(c.size));
    WriteBytes(sourcePath, bytes);
    ASSERT_EQ(ReadBytes(sourcePath).size(), bytes.size()) << "the source could not be made: " << sourcePath;
    const std::string sourceFolder = sourcePath.substr(0, sourcePath.rfind('\\'));
    const std::string fileName = sourcePath.substr(sourcePath.rfind('\\') + 1);
    const std::string destinationParent = destination.substr(0, destination.rfind('\\'));
    if (GetFileAttributesW(winui::SystemPath(destination).c_str()) == INVALID_FILE_ATTRIBUTES) {
        ASSERT_TRUE(CreateDirectoryW(winui::SystemPath(destination).c_str(), nullptr)) << destination;
    }
    const std::vector<std::string> sourceFolderBefore = FolderNames(sourceFolder);
    const std::vector<std::string> parentBefore = FolderNames(destinationParent);

    WholeProgram program;
    program.SetProbe(std::move(probe));
    ASSERT_TRUE(program.Add(sourcePath, std::to_string(c.partSize)));
    ASSERT_EQ(program.form.ArchivosList.RowCount(), 1);
    program.prompts.folders = {destination};
    ASSERT_TRUE(program.Split({IDOK}, 30000)) << "no box told of the failed run";

    std::vector<std::string> boxes = program.Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    const std::string& told = boxes[0];
    EXPECT_NE(told.find("\"" + sourcePath + "\""), std::string::npos) << told;
    for (const std::string& piece : c.told)
        EXPECT_NE(told.find(piece), std::string::npos) << "\"" << piece << "\" in: " << told;
    EXPECT_NE(told.find("Las partes completas ya escritas se han dejado en su carpeta."), std::string::npos) << told;
    EXPECT_EQ(program.ends, 1);
    EXPECT_EQ(program.form.ArchivosList.RowCount(), 0);

    if (!c.sourceChanges) {
        EXPECT_EQ(ReadBytes(sourcePath), bytes) << "the source changed";
    }
    // (The root of a drive is shared with other tests; only a folder of the test's own is compared.)
    if (sourceFolder.size() > 2) {
        EXPECT_EQ(FolderNames(sourceFolder), sourceFolderBefore) << "something was written beside the source";
    }
    EXPECT_EQ(FolderNames(destinationParent), parentBefore) << "something was written beside the destination folder";
    int wholeParts = 0;
    const std::string baseName = destination + "\\" + fileName;
    EXPECT_TRUE(OnlyWholeParts(baseName, bytes, static_cast<size_t>(c.partSize), wholeParts));
    EXPECT_EQ(wholeParts, c.wholeParts);
    EXPECT_FALSE(Exists(destination + "\\Restaurador de " + fileName + ".exe")) << "a restorer for a failed file";
}

TEST_F(SplitFaults, ADiskThatFillsUpEndsTheRunWithTheFileAndTheReason) {
    const std::string disk = DriveFolder("FRAGMO_SMALL_DISK");
    ASSERT_FALSE(disk.empty()) << "FRAGMO_SMALL_DISK names no folder: the small disk was not mounted";
    ULARGE_INTEGER total{};
    ASSERT_TRUE(GetDiskFreeSpaceExW(winui::SystemPath(disk + "\\").c_str(), nullptr, &total, nullptr)) << disk;
    ASSERT_LE(total.QuadPart, 8ull * 1024 * 1024) << "not the small disk";
    TempDir source;
    const std::string out = disk + "\\lleno" + std::to_string(GetCurrentProcessId());
    ASSERT_TRUE(CreateDirectoryW(winui::SystemPath(out).c_str(), nullptr));
    RunFault({"full disk",
              6 * 1024 * 1024,
              1536 * 1024,
              false,
              {"no se pudo escribir la parte", "lleno.bin.2", SystemErrorText(ERROR_DISK_FULL),
               "La parte que se estaba escribiendo (\"" + out + "\\destino\\lleno.bin.2\") se ha borrado."},
              2},
             source / "lleno.bin", out + "\\destino");
    test_support::RemoveTree(out);
}

TEST_F(SplitFaults, ARestorerThatDoesNotFitOnTheDiskIsRemovedAndTheBoxSaysSo) {
    const std::string disk = DriveFolder("FRAGMO_SMALL_DISK");
    ASSERT_FALSE(disk.empty()) << "FRAGMO_SMALL_DISK names no folder: the small disk was not mounted";
    TempDir source;
    const std::string out = disk + "\\casi" + std::to_string(GetCurrentProcessId());
    ASSERT_TRUE(CreateDirectoryW(winui::SystemPath(out).c_str(), nullptr));
    // The disk is filled up to a few pages: the part still fits, the restorer no longer does.
    ULARGE_INTEGER free{};
    ASSERT_TRUE(GetDiskFreeSpaceExW(winui::SystemPath(disk + "\\").c_str(), &free, nullptr, nullptr));
    ASSERT_GT(free.QuadPart, 64u * 1024);
    WriteBytes(out + "\\relleno", std::vector<char>(static_cast<size_t>(free.QuadPart - 16 * 1024), 'r'));
    RunFault({"a restorer that does not fit",
              5000,
              5000,
              false,
              {"no se pudo escribir el restaurador", "Restaurador de cabe.bin.exe", SystemErrorText(ERROR_DISK_FULL)},
              1},
             source / "cabe.bin", out + "\\destino");
    test_support::RemoveTree(out);
}

TEST_F(SplitFaults, AReadOnlyDestinationEndsTheRunAtItsFirstPart) {
    const std::string out = DriveFolder("FRAGMO_READONLY_DISK");
    ASSERT_FALSE(out.empty()) << "FRAGMO_READONLY_DISK names no folder: the read-only disk was not mounted";
    ASSERT_NE(GetFileAttributesW(winui::SystemPath(out).c_str()), INVALID_FILE_ATTRIBUTES) << out;
    // The platform itself must refuse a write there, or the case proves nothing.
    HANDLE probe =
        CreateFileW(winui::SystemPath(out + "\\probe").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_EQ(probe, INVALID_HANDLE_VALUE) << "the read-only disk takes writes";
    TempDir source;
    RunFault({"read-only destination", 5000, 1000, false, {"no se pudo crear la parte", "solo.bin.0"}, 0},
             source / "solo.bin", out);
}

TEST_F(SplitFaults, ASourceThatShrinksGrowsOrIsWrittenToWhileItIsSplitEndsTheRunAsAFailure) {
    struct Change {
        const char* title;
        std::function<void(const std::string& path)> change;
        std::vector<std::string> told;
        int wholeParts;
    } changes[] = {
        // The read of part 1 comes up short: the run ends there, never padding the part with zeros.
        {"shrinks",
         [](const std::string& path) { ResizeSource(path, 2500); },
         {"no se pudo leer el archivo", SystemErrorText(ERROR_HANDLE_EOF), "cambia.bin.1\") se ha borrado."},
         1},
        // Every part is read whole, but what was measured is no longer the file: no restorer claims it is.
        {"grows",
         [](const std::string& path) { ResizeSource(path, 7000); },
         {"el archivo se modificó mientras se partía", SystemErrorText(ERROR_FILE_INVALID)},
         3},
        // The same size, other bytes where part 0 was read from: the parts would rebuild a file that no longer
        // exists, and never existed whole. The file system's clock moves in steps of some milliseconds, and the
        // writer comes a moment after the cut began, as another program does.
        {"is written to in place",
         [](const std::string& path) {
             Sleep(50);
             OverwriteSource(path);
         },
         {"el archivo se modificó mientras se partía", SystemErrorText(ERROR_FILE_INVALID)},
         3},
    };
    for (const Change& change : changes) {
        TempDir source, out;
        const std::string path = source / "cambia.bin";
        RunFault({change.title, 5000, 2000, true, change.told, change.wholeParts}, path, out / "destino",
                 [path, &change](const SplitProbe& probe) {
                     if (probe.point == SplitProbe::Point::PartDone && probe.row == 0 && probe.part == 0)
                         change.change(path);
                 });
    }
}

// Names the platform cannot take: the name of 255 characters (the longest a file may have) can only lie in a
// drive's root, and its parts' names are longer still; a shorter name whose parts fit but whose restorer's path
// does not. Each is found before the first part: the entry is refused and named, nothing is written for it,
// and the next entry is split.
TEST_F(SplitFaults, NamesThePlatformCannotTakeRefuseTheirEntryBeforeAnythingIsWritten) {
    struct Case {
        const char* title;
        std::string folder;      // of the source
        std::string name;        // of the source
        std::string refusedName; // the name or path the box names
    };
    TempDir source, out, next;
    const std::string destination = out / "destino";
    ASSERT_TRUE(CreateDirectoryW(winui::SystemPath(destination).c_str(), nullptr));
    // Its parts' names fit, name.0 .. name.2; its restorer's takes 256 units. In the drive's root, so that the
    // source's path stays short enough for the open dialog.
    const std::string fits(237, 'r');
    const std::string longest(255, 'x');
    const Case cases[] = {
        {"255 characters, in the root of the system drive", "C:", longest, longest + ".2"},
        {"a restorer's name too long", "C:", fits, "Restaurador de " + fits + ".exe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        const std::string path = c.folder + "\\" + c.name;
        struct Cleanup {
            std::string path;
            ~Cleanup() { DeleteFileW(winui::SystemPath(path).c_str()); }
        } cleanup{path};
        const std::vector<char> bytes = Pattern(3000, 5), nextBytes = Pattern(1500, 6);
        WriteBytes(path, bytes);
        ASSERT_EQ(ReadBytes(path).size(), bytes.size()) << "the source could not be made";
        WriteBytes(source / "siguiente.bin", nextBytes);

        WholeProgram program;
        ASSERT_TRUE(program.Add(path, "1000"));
        ASSERT_TRUE(program.Add(source / "siguiente.bin", "1000"));
        program.prompts.folders = {destination, next.path()};
        ASSERT_TRUE(program.Split({IDOK}, 30000)) << "no box told of the refused file";

        std::vector<std::string> boxes = program.Boxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].find("\"" + path + "\": "), std::string::npos) << boxes[0];
        EXPECT_NE(boxes[0].find(c.refusedName + "\" sería demasiado larg"), std::string::npos) << boxes[0];
        EXPECT_NE(boxes[0].find(" y no se ha partido (" + SystemErrorText(ERROR_FILENAME_EXCED_RANGE) + ")."),
                  std::string::npos)
            << boxes[0];
        EXPECT_EQ(boxes[0].find("siguiente.bin"), std::string::npos) << "the next file was split";
        EXPECT_TRUE(FolderNames(destination).empty()) << "something was written for the refused file";
        EXPECT_TRUE(split_test::PartsMatch(next / "siguiente.bin", nextBytes, 1000, 2));
        EXPECT_TRUE(Exists(next / "Restaurador de siguiente.bin.exe"));
        EXPECT_EQ(ReadBytes(path), bytes);
        EXPECT_EQ(program.ends, 1);
        EXPECT_EQ(program.form.ArchivosList.RowCount(), 0);
        for (const std::string& name : FolderNames(next.path()))
            DeleteFileW(winui::SystemPath(next / name).c_str());
    }
}

// Paths past the classic 260 characters are no fault: the source, its parts and its restorer are all written.
TEST_F(SplitFaults, PathsLongerThanTheClassicLimitAreSplitWhole) {
    TempDir source, out;
    const std::string destination = out / "destino";
    ASSERT_TRUE(CreateDirectoryW(winui::SystemPath(destination).c_str(), nullptr));
    // name.0 and the restorer's path pass 260 characters, each name stays within a folder entry.
    const std::string name(MAX_PATH - destination.size(), 'r');
    const std::vector<char> bytes = Pattern(3000, 7);
    WriteBytes(source / name, bytes);
    WholeProgram program;
    // Dropped rather than typed: wine's open dialog overruns a buffer of the classic length with a longer path.
    main_test::PostDrop(program.form.hwnd(), {source / name});
    ASSERT_TRUE(test_support::PumpUntil([&] { return program.form.FileEdt.Text() == source / name; }));
    main_test::Type(program.form.ComboBox1.EditHandle(), "1000");
    test_input::MessageClick(program.form.AddBtn.hwnd());
    ASSERT_TRUE(test_support::PumpUntil([&] { return program.form.ArchivosList.RowCount() == 1; }));
    program.prompts.folders = {destination};
    ASSERT_TRUE(program.Split());
    EXPECT_TRUE(program.Boxes().empty()) << program.Boxes().front();
    int wholeParts = 0;
    EXPECT_TRUE(OnlyWholeParts(destination + "\\" + name, bytes, 1000, wholeParts));
    EXPECT_EQ(wholeParts, 3);
    EXPECT_TRUE(Exists(destination + "\\Restaurador de " + name + ".exe"));
}

// Sources that cannot be opened when their turn comes are skipped after their prompt, the run goes on with the
// next entry, and the box at the end names each with its reason.
TEST_F(SplitFaults, SourcesHeldOrDeletedAfterTheyWereAddedAreSkippedAndTold) {
    TempDir source, out;
    const std::vector<char> heldBytes = Pattern(3000, 1), goodBytes = Pattern(2500, 2), goneBytes = Pattern(100, 3);
    const std::string held = source / "retenido.bin", gone = source / "borrado.bin", good = source / "bueno.bin";
    WriteBytes(held, heldBytes);
    WriteBytes(gone, goneBytes);
    WriteBytes(good, goodBytes);

    WholeProgram program;
    ASSERT_TRUE(program.Add(held, "1000"));
    ASSERT_TRUE(program.Add(gone, "1000"));
    ASSERT_TRUE(program.Add(good, "1000"));
    ASSERT_EQ(program.form.ArchivosList.RowCount(), 3);
    // Another program opens the first without sharing; the second is deleted.
    test_support::HeldFile hold(held);
    ASSERT_TRUE(hold.Held());
    ASSERT_TRUE(DeleteFileW(winui::SystemPath(gone).c_str()));
    program.prompts.folders = {out.path(), out.path(), out.path()};
    ASSERT_TRUE(program.Split({IDOK}));

    EXPECT_EQ(program.prompts.captions.size(), 3u) << "each entry is prompted for before its source is opened";
    std::vector<std::string> boxes = program.Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("\"" + held + "\": no se pudo abrir el archivo y no se ha partido (" +
                            SystemErrorText(ERROR_SHARING_VIOLATION)),
              std::string::npos)
        << boxes[0];
    EXPECT_NE(boxes[0].find("\"" + gone + "\": no se pudo abrir el archivo y no se ha partido (" +
                            SystemErrorText(ERROR_FILE_NOT_FOUND)),
              std::string::npos)
        << boxes[0];
    EXPECT_EQ(boxes[0].find("bueno.bin"), std::string::npos) << "the file that was split is not a failure";
    EXPECT_EQ(program.ends, 1);
    EXPECT_EQ(program.form.ArchivosList.RowCount(), 0);
    EXPECT_FALSE(Exists(out / "retenido.bin.0"));
    EXPECT_FALSE(Exists(out / "borrado.bin.0"));
    EXPECT_FALSE(Exists(out / "Restaurador de retenido.bin.exe"));
    EXPECT_TRUE(split_test::PartsMatch(out / "bueno.bin", goodBytes, 1000, 3));
    EXPECT_TRUE(Exists(out / "Restaurador de bueno.bin.exe"));
    hold.Release();
    EXPECT_EQ(ReadBytes(held), heldBytes);
}

} // namespace
