// The join engine on real sets: pieces cut by GNU split with their sha256sum line (made by join_sets.sh), and the
// split worker's own parts with and without the checksum line and the restorer beside them. Each set is found from
// one of its members, its problems named, and joined into a folder that afterwards holds the file or nothing.
#include <gtest/gtest.h>

#include "folder_names.h"
#include "scripted_split.h"
#include "ui_test_support.h"
#include "splitter/JoinTexts.h"
#include "splitter/Thread/JoinFiles.h"
#include "splitter/Thread/JoinSet.h"

#include <functional>

namespace {

using test_support::DriveFolder;
using test_support::Exists;
using test_support::Pattern;
using test_support::ReadBytes;
using test_support::TempDir;
using test_support::WriteBytes;

// The GNU set, copied into a fresh folder so that a case may damage it.
struct GnuSet {
    TempDir dir;
    std::vector<char> original;
    GnuSet() {
        const std::string work = DriveFolder("FRAGMO_JOIN_SETS");
        original = ReadBytes(work + "\\original\\datos.bin");
        for (const std::string& name : test_support::FolderNames(work + "\\gnu"))
            EXPECT_TRUE(CopyFileW(winui::SystemPath(work + "\\gnu\\" + name).c_str(),
                                  winui::SystemPath(dir / name).c_str(), TRUE));
    }
};

// The worker's own set of source in a fresh folder: its parts, restorer and the files beside them.
struct OwnSet {
    TempDir dir;
    TempDir sourceDir;
    std::vector<char> original;
    OwnSet(size_t size, const std::string& partSize) : original(Pattern(size, 7)) {
        const std::string source = sourceDir / "propio.dat";
        WriteBytes(source, original);
        const SplitReport report = scripted_split::Run(source, dir.path(), partSize);
        EXPECT_EQ(report.end, SplitEnd::Completed);
    }
};

JoinResult Join(const JoinSet& set, const std::string& destination, const JoinProgress& progress = {}) {
    JoinControl control;
    return JoinFiles(set, destination, control, progress);
}

TEST(JoinSets, AGnuSplitSetIsFoundFromItsMiddlePartAndFromItsChecksumAndJoinedVerified) {
    GnuSet gnu;
    for (const std::string member : {"datos.bin.002", "datos.bin.sha256"}) {
        SCOPED_TRACE(member);
        const std::optional<JoinSet> set = FindJoinSet(gnu.dir / member);
        ASSERT_TRUE(set);
        EXPECT_EQ(set->fileName, "datos.bin");
        EXPECT_EQ(set->numbering, PartNumbering::Fixed);
        EXPECT_EQ(set->width, 3);
        EXPECT_EQ(set->first, 1);
        EXPECT_EQ(set->count, 3);
        EXPECT_EQ(set->totalSize, 250000u);
        EXPECT_EQ(set->partSize, 100000u);
        EXPECT_EQ(set->check.source, JoinCheckSource::Sha256File);
        EXPECT_TRUE(set->Whole()) << JoinProblemsText(*set);
        EXPECT_TRUE(BelongsToJoinSet(gnu.dir / member));

        TempDir destination;
        const JoinResult result = Join(*set, destination.path());
        EXPECT_EQ(result.end, JoinEnd::Verified) << JoinResultText(result);
        EXPECT_EQ(destination.Names(), std::vector<std::string>{"datos.bin"});
        EXPECT_EQ(ReadBytes(destination / "datos.bin"), gnu.original);
    }
    // The parts' own folder is the default destination; the parts stay as they were.
    const JoinResult result = Join(*FindJoinSet(gnu.dir / "datos.bin.001"), gnu.dir.path());
    EXPECT_EQ(result.end, JoinEnd::Verified);
    EXPECT_EQ(ReadBytes(gnu.dir / "datos.bin"), gnu.original);
    EXPECT_EQ(gnu.dir.Names().size(), 5u);
}

// Fragmo XL's own set, with its checksum line, with only its restorer, and with neither.
TEST(JoinSets, AnOwnSetTakesTheStrongestCheckBesideIt) {
    OwnSet own(250000, "100000");
    const std::string member = own.dir / "propio.dat.1";
    struct Case {
        std::string remove;
        JoinCheckSource source;
        JoinEnd end;
    };
    for (const Case& c : {Case{"", JoinCheckSource::Sha256File, JoinEnd::Verified},
                          Case{"propio.dat.sha256", JoinCheckSource::Restorer, JoinEnd::Verified},
                          Case{"Restaurador de propio.dat.exe", JoinCheckSource::SizeOnly, JoinEnd::Unproven}}) {
        SCOPED_TRACE(c.remove);
        if (!c.remove.empty()) {
            ASSERT_TRUE(DeleteFileW(winui::SystemPath(own.dir / c.remove).c_str()));
        }
        const std::optional<JoinSet> set = FindJoinSet(member);
        ASSERT_TRUE(set);
        EXPECT_EQ(set->numbering, PartNumbering::Plain);
        EXPECT_EQ(set->count, 3);
        EXPECT_EQ(set->check.source, c.source);
        TempDir destination;
        const JoinResult result = Join(*set, destination.path());
        EXPECT_EQ(result.end, c.end) << JoinResultText(result);
        EXPECT_EQ(ReadBytes(destination / "propio.dat"), own.original);
    }
}

// What a damaged set is found to lack, and what a join of a flipped byte leaves: nothing.
TEST(JoinSets, AGapAShortPartAndAFlippedByteAreNamedOrRefused) {
    {
        GnuSet gnu;
        ASSERT_TRUE(DeleteFileW(winui::SystemPath(gnu.dir / "datos.bin.002").c_str()));
        const std::optional<JoinSet> set = FindJoinSet(gnu.dir / "datos.bin.003");
        ASSERT_TRUE(set);
        EXPECT_FALSE(set->Whole());
        EXPECT_EQ(JoinProblemsText(*set), "Falta la parte \"datos.bin.002\"");
        TempDir destination;
        EXPECT_EQ(Join(*set, destination.path()).end, JoinEnd::NotWhole);
        EXPECT_TRUE(destination.Names().empty());
    }
    {
        GnuSet gnu;
        std::vector<char> first = ReadBytes(gnu.dir / "datos.bin.001");
        first.pop_back();
        WriteBytes(gnu.dir / "datos.bin.001", first);
        const std::optional<JoinSet> set = FindJoinSet(gnu.dir / "datos.bin.sha256");
        ASSERT_TRUE(set);
        EXPECT_FALSE(set->Whole());
        EXPECT_EQ(JoinProblemsText(*set), "La parte \"datos.bin.001\" tiene 99.999 bytes y debería tener 100.000");
    }
    {
        GnuSet gnu;
        std::vector<char> middle = ReadBytes(gnu.dir / "datos.bin.002");
        middle[54321] ^= 0x10;
        WriteBytes(gnu.dir / "datos.bin.002", middle);
        const std::optional<JoinSet> set = FindJoinSet(gnu.dir / "datos.bin.001");
        ASSERT_TRUE(set);
        EXPECT_TRUE(set->Whole());
        TempDir destination;
        const JoinResult result = Join(*set, destination.path());
        EXPECT_EQ(result.end, JoinEnd::Damaged);
        EXPECT_TRUE(destination.Names().empty());
    }
    {
        // The restorer counts its parts: a last part gone is named too.
        OwnSet own(250000, "100000");
        ASSERT_TRUE(DeleteFileW(winui::SystemPath(own.dir / "propio.dat.2").c_str()));
        const std::optional<JoinSet> set = FindJoinSet(own.dir / "propio.dat.0");
        ASSERT_TRUE(set);
        EXPECT_EQ(JoinProblemsText(*set), "Falta la parte \"propio.dat.2\"");
    }
}

TEST(JoinSets, AnExistingTargetIsNeverOpenedAndAStopInsideAPartLeavesNothing) {
    GnuSet gnu;
    const std::optional<JoinSet> set = FindJoinSet(gnu.dir / "datos.bin.001");
    ASSERT_TRUE(set);
    TempDir destination;
    const std::vector<char> mine = Pattern(10, 3);
    WriteBytes(destination / "datos.bin", mine);
    const JoinResult exists = Join(*set, destination.path());
    EXPECT_EQ(exists.end, JoinEnd::TargetExists);
    EXPECT_NE(JoinResultText(exists).find(destination / "datos.bin"), std::string::npos);
    EXPECT_EQ(ReadBytes(destination / "datos.bin"), mine);
    EXPECT_EQ(destination.Names().size(), 1u);

    // Parts of three blocks: the stop comes after the first block of the first part.
    OwnSet own(7 * 1024 * 1024, "3145728");
    const std::optional<JoinSet> big = FindJoinSet(own.dir / "propio.dat.0");
    ASSERT_TRUE(big);
    TempDir empty;
    JoinControl control;
    uint64_t stoppedAt = 0;
    const JoinResult stopped = JoinFiles(*big, empty.path(), control, [&](uint64_t done, uint64_t) {
        if (done > 0 && !control.StopRequested()) {
            stoppedAt = done;
            control.RequestStop();
        }
    });
    EXPECT_EQ(stopped.end, JoinEnd::Stopped);
    EXPECT_EQ(stoppedAt, kJoinBlockSize);
    EXPECT_TRUE(empty.Names().empty());
}

} // namespace
