// Files past every 32-bit limit: a source of about 4.5 GiB, with marks at the places where 32-bit sizes break,
// split by the real worker into parts of 2 GiB and of 4 GiB - 1 byte (the largest file FAT32 holds), then rebuilt
// by the restorer written beside the parts and compared whole. The source is sparse and costs nothing; the parts
// and the rebuilt file live on a tmpfs of the test's own, mounted around it, so nothing stays however it ends.
#include <gtest/gtest.h>

#include "big_file.h"
#include "restorer_driver.h"
#include "split_fixture.h"
#include "splitter/Thread/PartTable.h"

#include <cstdlib>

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

// Starts the restorer in its folder, clicks "Restaurar" and expects the file back.
void RestoreWithAClick(const std::string& exe, const std::string& folder) {
    restorer_test::RestorerProcess restorer(winui::Widen(exe), winui::Widen(folder));
    ASSERT_NE(restorer.Window(), nullptr) << "the restorer did not start";
    ASSERT_TRUE(restorer.Click(restorer_test::kRestaurar));
    restorer_test::Box box = restorer.WaitForBox(600000);
    ASSERT_NE(box.window, nullptr) << "no box after the click on \"Restaurar\"";
    EXPECT_EQ(box.text.substr(0, box.text.find('\n')), "Archivo Restaurado");
    EXPECT_TRUE(restorer.CloseBox(box));
}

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
        ASSERT_NO_FATAL_FAILURE(RestoreWithAClick(exe, out));
        // The parts go before the comparison, so the tmpfs never holds more than the parts or the copy twice.
        for (int64_t n = 0; n < count; ++n)
            DeleteFileW(winui::SystemPath(out + "\\video.mkv." + std::to_string(n)).c_str());
        EXPECT_EQ(SizeOf(out + "\\video.mkv"), kSize);
        EXPECT_EQ(FirstDifference(path, out + "\\video.mkv"), -1) << "the rebuilt file differs from the original";
        test_support::RemoveTree(out);
    }
}

// The file system's name as a program sees it through a handle on the folder.
std::wstring FileSystemOf(const std::string& folder) {
    HANDLE handle =
        CreateFileW(winui::SystemPath(folder).c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    wchar_t name[MAX_PATH + 1] = {};
    if (handle != INVALID_HANDLE_VALUE) {
        GetVolumeInformationByHandleW(handle, nullptr, 0, nullptr, nullptr, nullptr, name, MAX_PATH + 1);
        CloseHandle(handle);
    }
    return name;
}

// A FAT32 stick: an image that scripts/test mounts from the Linux side and gives wine as a drive. The file is cut
// onto it in parts of 1.5 GiB (fusefat, the FAT32 of kernels without vfat, holds no file past 2 GiB), with the
// restorer beside them; that restorer refuses at once, as the whole file cannot exist on the stick, and leaves it
// as it was; the same parts and restorer copied to a folder of another file system rebuild the file.
TEST_F(BigFiles, TheRestorerOnAFat32DriveRefusesAFileTooLargeForItAndRebuildsItElsewhere) {
    const char* drive = std::getenv("FRAGMO_FAT32_DRIVE");
    ASSERT_TRUE(drive && *drive) << "FRAGMO_FAT32_DRIVE names no drive: the session has no FAT32 stick";
    ASSERT_EQ(FileSystemOf(std::string(drive) + "\\"), L"FAT32")
        << "the drive is not seen as FAT32, so it would prove nothing";
    const std::string stick = std::string(drive) + "\\partes";
    ASSERT_TRUE(CreateDirectoryW(winui::SystemPath(stick).c_str(), nullptr));

    const std::string path = source + "\\video.mkv";
    SplitFixture fx;
    constexpr int64_t kPart = kGiB + kGiB / 2;
    fx.AddEntryText(path, std::to_string(kPart));
    fx.prompts.folders = {stick};
    SplitWorkerOptions options = fx.Options();
    options.emitRestorer = {};
    fx.Start(std::move(options));
    ASSERT_TRUE(test_support::PumpUntil([&] { return fx.handlerRuns.load() > 0; }, 1200000));
    ASSERT_EQ(fx.report.end, SplitEnd::Completed)
        << (fx.report.failure
                ? "error " + std::to_string(fx.report.failure->error) + " at step " +
                      std::to_string(static_cast<int>(fx.report.failure->operation)) + " on " + fx.report.failure->path
                : std::string());
    const int64_t count = PartCount(kSize, kPart);
    ASSERT_EQ(fx.report.entries.at(0).partCount, count);
    std::vector<std::string> parts;
    for (int64_t n = 0; n < count; ++n)
        parts.push_back("video.mkv." + std::to_string(n));
    for (size_t n = 0; n < parts.size(); ++n)
        EXPECT_EQ(SizeOf(stick + "\\" + parts[n]), std::min(kPart, kSize - static_cast<int64_t>(n) * kPart));
    for (const Mark& mark : kMarks)
        EXPECT_EQ(ReadAt(stick + "\\" + parts[mark.at / kPart], mark.at % kPart), mark.byte)
            << "the mark at " << mark.at;

    const std::string exe = "Restaurador de video.mkv.exe";
    const auto before = test_support::FolderNames(stick);
    {
        restorer_test::RestorerProcess restorer(winui::Widen(stick + "\\" + exe), winui::Widen(stick));
        ASSERT_NE(restorer.Window(), nullptr) << "the restorer did not start on the FAT32 drive";
        ASSERT_TRUE(restorer.Click(restorer_test::kRestaurar));
        restorer_test::Box box = restorer.WaitForBox(60000);
        ASSERT_NE(box.window, nullptr) << "no box after the click on \"Restaurar\"";
        EXPECT_NE(box.text.find("El sistema de archivos de esta unidad no admite un archivo tan grande"),
                  std::string::npos)
            << box.text;
        EXPECT_NE(box.text.find(std::to_string(kSize)), std::string::npos) << box.text;
        EXPECT_TRUE(restorer.CloseBox(box));
    }
    EXPECT_EQ(test_support::FolderNames(stick), before) << "the refused restore left something on the drive";

    ASSERT_TRUE(CreateDirectoryW(winui::SystemPath(out).c_str(), nullptr));
    std::vector<std::string> files = parts;
    files.push_back(exe);
    for (const std::string& name : files)
        ASSERT_TRUE(CopyFileW(winui::SystemPath(stick + "\\" + name).c_str(),
                              winui::SystemPath(out + "\\" + name).c_str(), TRUE))
            << "could not copy " << name << " off the drive";
    test_support::RemoveTree(stick);
    ASSERT_NO_FATAL_FAILURE(RestoreWithAClick(out + "\\" + exe, out));
    for (const std::string& part : parts)
        DeleteFileW(winui::SystemPath(out + "\\" + part).c_str());
    EXPECT_EQ(FirstDifference(path, out + "\\video.mkv"), -1) << "the rebuilt file differs from the original";
}

} // namespace
