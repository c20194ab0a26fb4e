// Restoring what the splitter really wrote, after something went wrong with the parts: one missing, one cut
// short, one with a flipped byte, the last one a byte short or long, all of them read-only, one held by another
// program, or the restored file already there. The restorer the splitter emitted, carrying the file's size and
// CRC-32, is started in the parts' folder and clicked; it must name the part and the reason, leave no incomplete
// file, keep an existing file as it was, and never touch a part.
#include <gtest/gtest.h>

#include "held_file.h"
#include "param_name.h"
#include "restorer_driver.h"
#include "split_fixture.h"
#include "common/Crc32.h"
#include "folder_names.h"

#include <algorithm>

using split_test::SplitFixture;
using test_support::Exists;
using test_support::Pattern;
using test_support::ReadBytes;
using test_support::TempDir;
using test_support::WriteBytes;

namespace {

const char kVerified[] = "Archivo Restaurado\nSe ha comprobado que es idéntico al original.";
const char kFailed[] = "Se produjo un fallo a la hora de restaurar el archivo";

enum class Fault {
    None,
    MissingPart,
    ShortPart,
    FlippedByte,
    LastPartShort,
    LastPartLong,
    ReadOnlyParts,
    LockedPart,
    RestoredFileThere
};

struct RestoreCase {
    const char* title;
    int size;
    int partSize;
    Fault fault;
    int part;               // the part the fault touches
    const char* secondLine; // a piece of the failure's second line; empty: the restore succeeds
};

const RestoreCase kCases[] = {
    {"nothing wrong", 50000, 7000, Fault::None, 0, ""},
    {"an empty file, count 0", 0, 1000, Fault::None, 0, ""},
    {"a file of exactly one part", 7000, 7000, Fault::None, 0, ""},
    {"seven hundred parts", 70000, 100, Fault::None, 0, ""},
    {"ten thousand parts of one byte", 10000, 1, Fault::None, 0, ""},
    {"a missing part", 50000, 7000, Fault::MissingPart, 3, "Falta la parte \"datos.bin.3\""},
    {"a part cut short", 50000, 7000, Fault::ShortPart, 5, "\"datos.bin.5\" no tiene el tamaño"},
    {"a flipped byte in a middle part", 50000, 7000, Fault::FlippedByte, 3,
     "El archivo restaurado no coincide con el original: alguna de las partes está dañada"},
    {"the last part one byte short", 50000, 7000, Fault::LastPartShort, 7,
     "La parte \"datos.bin.7\" está incompleta: le falta 1 byte"},
    {"the last part one byte long", 50000, 7000, Fault::LastPartLong, 7,
     "La parte \"datos.bin.7\" es más larga de lo que era: le sobra 1 byte"},
    {"read-only parts", 50000, 7000, Fault::ReadOnlyParts, 0, ""},
    {"a part locked by another program", 50000, 7000, Fault::LockedPart, 6,
     "No se puede abrir la parte \"datos.bin.6\""},
    {"the restored file already there", 50000, 7000, Fault::RestoredFileThere, 0, "Ya existe un archivo \"datos.bin\""},
};

class RestoreFaults : public ::testing::TestWithParam<RestoreCase> {};

TEST_P(RestoreFaults, TheEmittedRestorerRebuildsOrFailsLeavingNothingBehind) {
    const RestoreCase& c = GetParam();
    TempDir source, out;
    const std::string name = "datos.bin";
    const std::vector<char> bytes = Pattern(static_cast<size_t>(c.size), 77);
    WriteBytes(source / name, bytes);
    SplitFixture fx;
    fx.AddEntry(source / name, c.partSize);
    fx.prompts.folders = {out.path()};
    SplitWorkerOptions options = fx.Options();
    options.emitRestorer = {}; // the real restorer emission
    ASSERT_TRUE(fx.Run(std::move(options)));
    ASSERT_EQ(fx.report.end, SplitEnd::Completed);
    const int parts = fx.report.entries.at(0).partCount;
    const std::string exe = out / ("Restaurador de " + name + ".exe");
    ASSERT_TRUE(Exists(exe));
    // The file's size and CRC-32 as the worker records them, so the restore is verified.
    restorer_test::PatchCheckBlock(exe, bytes.size(), Crc32Update(0, bytes.data(), bytes.size()));

    const std::string faulty = out / (name + "." + std::to_string(c.part));
    const std::vector<char> kept = Pattern(321, 5);
    test_support::HeldFile held;
    switch (c.fault) {
        case Fault::MissingPart:
            ASSERT_TRUE(DeleteFileW(winui::SystemPath(faulty).c_str()));
            break;
        case Fault::ShortPart:
        case Fault::LastPartShort:
        case Fault::LastPartLong:
        case Fault::FlippedByte: {
            ASSERT_EQ(c.fault == Fault::LastPartShort || c.fault == Fault::LastPartLong, c.part == parts - 1);
            std::vector<char> part = ReadBytes(faulty);
            if (c.fault == Fault::LastPartLong)
                part.push_back('x');
            else if (c.fault == Fault::FlippedByte)
                part[part.size() / 2] ^= 0x01;
            else
                part.pop_back();
            WriteBytes(faulty, part);
            break;
        }
        case Fault::ReadOnlyParts:
            for (int n = 0; n < parts; ++n)
                ASSERT_TRUE(SetFileAttributesW(winui::SystemPath(out / (name + "." + std::to_string(n))).c_str(),
                                               FILE_ATTRIBUTE_READONLY));
            break;
        case Fault::LockedPart:
            ASSERT_TRUE(held.Hold(faulty));
            break;
        case Fault::RestoredFileThere:
            WriteBytes(out / name, kept);
            break;
        case Fault::None:
            break;
    }
    std::vector<std::vector<char>> partsBefore;
    for (int n = 0; n < parts; ++n)
        partsBefore.push_back(ReadBytes(out / (name + "." + std::to_string(n))));
    std::vector<std::string> namesBefore = test_support::FolderNames(out.path());

    restorer_test::RestorerProcess restorer(winui::Widen(exe), winui::Widen(out.path()));
    ASSERT_NE(restorer.Window(), nullptr) << "the restorer did not start";
    ASSERT_TRUE(restorer.Click(restorer_test::kRestaurar));
    restorer_test::Box box = restorer.WaitForBox();
    ASSERT_NE(box.window, nullptr) << "no box after the click on \"Restaurar\"";
    EXPECT_TRUE(restorer.CloseBox(box));

    if (std::string(c.secondLine).empty()) {
        EXPECT_EQ(box.text, kVerified);
        EXPECT_TRUE(ReadBytes(out / name) == bytes) << "the rebuilt file differs from the original";
    } else {
        EXPECT_EQ(box.text.substr(0, box.text.find('\n')), kFailed);
        EXPECT_NE(box.text.find(c.secondLine), std::string::npos) << box.text;
        if (c.fault == Fault::RestoredFileThere) {
            EXPECT_TRUE(ReadBytes(out / name) == kept) << "the file that was there changed";
        } else {
            EXPECT_FALSE(Exists(out / name)) << "an incomplete restored file was left behind";
        }
    }
    // Nothing else appeared in the folder but the restored file, and that only when the restore succeeded.
    std::vector<std::string> namesAfter = test_support::FolderNames(out.path());
    if (std::string(c.secondLine).empty())
        namesBefore.push_back(name);
    std::sort(namesBefore.begin(), namesBefore.end());
    std::sort(namesAfter.begin(), namesAfter.end());
    EXPECT_EQ(namesAfter, namesBefore);
    for (int n = 0; n < parts; ++n)
        EXPECT_TRUE(ReadBytes(out / (name + "." + std::to_string(n))) == partsBefore[static_cast<size_t>(n)])
            << "part " << n << " changed";
    EXPECT_TRUE(ReadBytes(source / name) == bytes);
}

// The restored file does not fit: the disk fills up while it is written. The box names the part and the reason,
// and the disk holds the parts and the restorer as before, with no piece of a file left anywhere.
TEST(RestoreFaultsOnDisk, ADiskThatFillsUpLeavesNothingBehind) {
    const std::string disk = test_support::DriveFolder("FRAGMO_SMALL_DISK");
    ASSERT_FALSE(disk.empty()) << "FRAGMO_SMALL_DISK names no folder: the small disk was not mounted";
    ULARGE_INTEGER total{};
    ASSERT_TRUE(GetDiskFreeSpaceExW(winui::SystemPath(disk + "\\").c_str(), nullptr, &total, nullptr)) << disk;
    ASSERT_LE(total.QuadPart, 8ull * 1024 * 1024) << "not the small disk";
    const std::string out = disk + "\\restaurar" + std::to_string(GetCurrentProcessId());
    ASSERT_TRUE(CreateDirectoryW(winui::SystemPath(out).c_str(), nullptr));
    struct Remove {
        std::string folder;
        ~Remove() { test_support::RemoveTree(folder); }
    } remove{out};

    // Three parts of 1 MiB on a 4 MiB disk: room for them, not for the file they make.
    TempDir source;
    const std::string name = "datos.bin";
    const std::vector<char> bytes = Pattern(3 * 1024 * 1024, 31);
    WriteBytes(source / name, bytes);
    SplitFixture fx;
    fx.AddEntry(source / name, 1024 * 1024);
    fx.prompts.folders = {out + "\\"};
    SplitWorkerOptions options = fx.Options();
    options.emitRestorer = {};
    ASSERT_TRUE(fx.Run(std::move(options)));
    ASSERT_EQ(fx.report.end, SplitEnd::Completed);
    const std::string exe = out + "\\Restaurador de " + name + ".exe";
    ASSERT_TRUE(Exists(exe));
    restorer_test::PatchCheckBlock(exe, bytes.size(), Crc32Update(0, bytes.data(), bytes.size()));
    const std::vector<std::string> namesBefore = test_support::FolderNames(out);

    restorer_test::RestorerProcess restorer(winui::Widen(exe), winui::Widen(out));
    ASSERT_NE(restorer.Window(), nullptr) << "the restorer did not start";
    ASSERT_TRUE(restorer.Click(restorer_test::kRestaurar));
    restorer_test::Box box = restorer.WaitForBox();
    ASSERT_NE(box.window, nullptr) << "no box after the click on \"Restaurar\"";
    EXPECT_TRUE(restorer.CloseBox(box));
    EXPECT_EQ(box.text.substr(0, box.text.find('\n')), kFailed);
    EXPECT_NE(box.text.find("No se puede escribir la parte \"datos.bin."), std::string::npos) << box.text;
    EXPECT_EQ(test_support::FolderNames(out), namesBefore) << "something was left on the full disk";
    for (int n = 0; n < 3; ++n) {
        const std::vector<char> part = ReadBytes(out + "\\" + name + "." + std::to_string(n));
        EXPECT_TRUE(std::equal(part.begin(), part.end(), bytes.begin() + n * 1024 * 1024))
            << "part " << n << " changed";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, RestoreFaults, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<RestoreCase>& param) {
                             return test_support::ParamName(param.param.title);
                         });

} // namespace
