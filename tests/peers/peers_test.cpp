// The part format as other programs meet it. The splitter's parts of every kind of test file are left for
// GNU cat to join (cat_join.sh); pieces cut by GNU split and renamed to the part names (prepare.sh) are rebuilt
// by a copy of the restorer patched with their name and count.
#include <gtest/gtest.h>

#include "restorer_driver.h"
#include "folder_names.h"
#include "split_fixture.h"

#include <cstring>

using split_test::PartsMatch;
using split_test::SplitFixture;
using test_support::Exists;
using test_support::Pattern;
using test_support::ReadBytes;
using test_support::WriteBytes;

namespace {

// The peers' work folder, made by prepare.sh.
std::string WorkFolder() {
    // Both tests stop at once when this comes back empty, before they write, copy or start
    // anything.
    return test_support::DriveFolder("FRAGMO_PEERS_DIR");
}

// Each file is written under cat_originals, split by the program into the work folder's cat
// folder, and then its part count and its parts' contents are checked.
TEST(Peers, TheSplittersPartsOfEveryTestFileAreLeftForCat) {
    const std::string work = WorkFolder();
    ASSERT_FALSE(work.empty()) << "FRAGMO_PEERS_DIR names no folder";
    // The parts go into the cat folder, so it must exist before the split runs.
    ASSERT_NE(GetFileAttributesW(winui::SystemPath(work + "\\cat").c_str()), INVALID_FILE_ATTRIBUTES)
        << "prepare.sh did not run";
    struct File {
        std::string name;
        int size;
        int partSize;
    } files[] = {
        {"vacío.bin", 0, 1000},
        {"exacto.dat", 3000, 1000},
        {"mayor que el archivo.txt", 999, 1000},
        {"doce.bin", 11500, 1000}, // .10 and .11 sort before .2 by name
        {"año ñandú.bin", 5000, 777},
        {std::string(180, 'L') + ".bin", 5000, 2000},
        {"setecientas.partes", 70000, 100},
        {"diez mil.bin", 10000, 1},
        {"disquete.img", 4529848, 1509949}, // the floppy preset's whole-byte size
    };
    for (const File& f : files) {
        SCOPED_TRACE(f.name.substr(0, 30));
        // The seed follows the size, so files of different sizes are seeded differently.
        const std::vector<char> bytes = Pattern(static_cast<size_t>(f.size), static_cast<unsigned>(f.size) + 3);
        const std::string original = work + "\\cat_originals\\" + f.name;
        WriteBytes(original, bytes);
        SplitFixture fx;
        fx.AddEntry(original, f.partSize);
        fx.prompts.folders = {work + "\\cat"};
        ASSERT_TRUE(fx.Run());
        ASSERT_EQ(fx.report.end, SplitEnd::Completed);
        const int parts = fx.report.entries.at(0).partCount;
        // Ceiling division: 11500 bytes at 1000 per part gives (11500 + 999) / 1000 = 12, 999
        // bytes gives 1, and the empty file gives 0.
        EXPECT_EQ(parts, (f.size + f.partSize - 1) / f.partSize);
        // PartsMatch is handed the part path, the expected bytes, the part size and the count.
        EXPECT_TRUE(PartsMatch(work + "\\cat\\" + f.name, bytes, f.partSize, parts));
    }
}

TEST(Peers, PiecesCutByGnuSplitAreRebuiltByAPatchedRestorer) {
    const std::string work = WorkFolder();
    ASSERT_FALSE(work.empty()) << "FRAGMO_PEERS_DIR names no folder";
    const char* names[] = {"origen.bin", "exacto.dat", "una parte.txt"};
    for (const std::string name : names) {
        SCOPED_TRACE(name);
        const std::string folder = work + "\\gnu\\" + name;
        int count = 0;
        // Pieces are counted from .0 upward, and counting stops at the first missing number, so
        // only an unbroken run is counted.
        while (Exists(folder + "\\" + name + "." + std::to_string(count)))
            ++count;
        ASSERT_GT(count, 0) << "prepare.sh cut no pieces into " << folder;
        const std::string exe = folder + "\\Restaurador de " + name + ".exe";
        ASSERT_TRUE(
            CopyFileW(winui::SystemPath(restorer_test::TemplatePath()).c_str(), winui::SystemPath(exe).c_str(), FALSE));
        // The copy is given its title, the file name and the piece count just found, so it
        // restores exactly the pieces that were cut.
        restorer_test::PatchRestorer(exe, "Restaurador de " + name, name, count);

        // The restorer starts in the pieces' folder, and that is where the rebuilt file is then
        // read from.
        restorer_test::RestorerProcess restorer(winui::Widen(exe), winui::Widen(folder));
        ASSERT_NE(restorer.Window(), nullptr) << "the restorer did not start";
        ASSERT_TRUE(restorer.Click(restorer_test::kRestaurar));
        restorer_test::Box box = restorer.WaitForBox();
        ASSERT_NE(box.window, nullptr) << "no box after the click on \"Restaurar\"";
        EXPECT_EQ(box.text, "Archivo Restaurado");
        EXPECT_TRUE(restorer.CloseBox(box));
        const std::vector<char> original = ReadBytes(work + "\\gnu_originals\\" + name);
        // An empty original would let an empty rebuilt file compare equal.
        ASSERT_FALSE(original.empty());
        EXPECT_TRUE(ReadBytes(folder + "\\" + name) == original) << "the rebuilt file differs from the original";
    }
}

} // namespace
