// Files past every 32-bit limit: a source of about 4.5 GiB, with marks at the places where 32-bit sizes break,
// split by the real worker into parts of 2 GiB and of 4 GiB - 1 byte (the largest file FAT32 holds), then rebuilt
// by the restorer written beside the parts and compared whole. The source is sparse and costs nothing; the parts
// and the rebuilt file live on a tmpfs of the test's own, mounted around it, so nothing stays however it ends.
#include <gtest/gtest.h>

#include "big_file.h"
#include "restorer_driver.h"
#include "split_fixture.h"
#include "splitter/Thread/PartTable.h"

namespace {

using split_test::SplitFixture;
using test_support::Exists;

using big_file::FirstDifference;
using big_file::kGiB;
using big_file::kMarks;
using big_file::kSize;
using big_file::Mark;
using big_file::ReadAt;
using big_file::SizeOf;

class BigFiles : public ::testing::Test {
protected:
    void SetUp() override {
        disk = test_support::DriveFolder("FRAGMO_BIG_DISK");
        ASSERT_FALSE(disk.empty()) << "FRAGMO_BIG_DISK names no folder: the test's tmpfs was not mounted";
        source = disk + "\\fuente";
        out = disk + "\\partes";
        ASSERT_TRUE(CreateDirectoryW(winui::SystemPath(source).c_str(), nullptr) ||
                    GetLastError() == ERROR_ALREADY_EXISTS);
        ASSERT_TRUE(big_file::MakeSource(source + "\\video.mkv")) << "the sparse source could not be made";
    }
    void TearDown() override {
        test_support::RemoveTree(out);
        test_support::RemoveTree(source);
    }

    std::string disk, source, out;
};

TEST_F(BigFiles, AFileOfMoreThan4GiBIsCutIntoPartsOf2GiBAndOf4GiBLessOneAndRebuiltWhole) {
    const std::string path = source + "\\video.mkv";
    for (int64_t partSize : {2 * kGiB, 4 * kGiB - 1}) {
        SCOPED_TRACE("parts of " + std::to_string(partSize) + " bytes");
        ASSERT_TRUE(CreateDirectoryW(winui::SystemPath(out).c_str(), nullptr));
        SplitFixture fx;
        fx.AddEntryText(path, std::to_string(partSize));
        fx.prompts.folders = {out};
        SplitWorkerOptions options = fx.Options();
        options.emitRestorer = {}; // the real restorer, written beside the parts
        fx.Start(std::move(options));
        ASSERT_TRUE(test_support::PumpUntil([&] { return fx.handlerRuns.load() > 0; }, 600000));
        ASSERT_EQ(fx.report.end, SplitEnd::Completed) << (fx.report.failure ? fx.report.failure->error : 0);

        const int64_t count = PartCount(kSize, partSize);
        ASSERT_EQ(fx.report.entries.at(0).partCount, count);
        for (int64_t n = 0; n < count; ++n) {
            const std::string part = out + "\\video.mkv." + std::to_string(n);
            EXPECT_EQ(SizeOf(part), std::min(partSize, kSize - n * partSize)) << part;
        }
        EXPECT_FALSE(Exists(out + "\\video.mkv." + std::to_string(count)));
        for (const Mark& mark : kMarks) {
            const std::string part = out + "\\video.mkv." + std::to_string(mark.at / partSize);
            EXPECT_EQ(ReadAt(part, mark.at % partSize), mark.byte) << "the mark at " << mark.at;
        }
        // The bar ends full, whatever the scale its 32-bit range needed.
        EXPECT_TRUE(test_support::PumpUntil([&] { return fx.bar.Position() == fx.bar.Maximum(); }));
        EXPECT_GT(fx.bar.Maximum(), 0);

        const std::string exe = out + "\\Restaurador de video.mkv.exe";
        ASSERT_TRUE(Exists(exe));
        {
            restorer_test::RestorerProcess restorer(winui::Widen(exe), winui::Widen(out));
            ASSERT_NE(restorer.Window(), nullptr) << "the restorer did not start";
            ASSERT_TRUE(restorer.Click(restorer_test::kRestaurar));
            restorer_test::Box box = restorer.WaitForBox(600000);
            ASSERT_NE(box.window, nullptr) << "no box after the click on \"Restaurar\"";
            EXPECT_EQ(box.text.substr(0, box.text.find('\n')), "Archivo Restaurado");
            EXPECT_TRUE(restorer.CloseBox(box));
        }
        // The parts go before the comparison, so the tmpfs never holds more than the parts or the copy twice.
        for (int64_t n = 0; n < count; ++n)
            DeleteFileW(winui::SystemPath(out + "\\video.mkv." + std::to_string(n)).c_str());
        EXPECT_EQ(SizeOf(out + "\\video.mkv"), kSize);
        EXPECT_EQ(FirstDifference(path, out + "\\video.mkv"), -1) << "the rebuilt file differs from the original";
        test_support::RemoveTree(out);
    }
}

} // namespace
