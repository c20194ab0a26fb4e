// The restorer written beside the parts: the template with exactly its three fields filled in, never written over
// a file already there, refused when a text would not fit, and, started in the parts' folder with a real click
// on "Restaurar", rebuilding the split file byte for byte.
#include <gtest/gtest.h>

#include "restorer_driver.h"
#include "common/RestorerImage.h"
#include "split_fixture.h"
#include "splitter/Thread/RestorerEmission.h"

#include <cstring>

namespace {

using split_test::PartsMatch;
using split_test::SplitFixture;
using test_support::Exists;
using test_support::Pattern;
using test_support::ReadBytes;
using test_support::TempDir;
using test_support::WriteBytes;

// The longest file name whose restorer path in folder stays within the ANSI functions' MAX_PATH.
std::string LongestName(const TempDir& folder, char letter) {
    size_t room = MAX_PATH - 1 - folder.folder().size() - std::strlen("Restaurador de .exe");
    return std::string(room, letter);
}

// The size and CRC-32 of bytes, the CRC by the plain bit-by-bit rule of zip.
FileCheck CheckOf(const std::vector<char>& bytes) {
    uint32_t crc = 0xFFFFFFFFu;
    for (char byte : bytes) {
        crc ^= static_cast<unsigned char>(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    return FileCheck{static_cast<int64_t>(bytes.size()), ~crc};
}

std::vector<char> Template() {
    return ReadBytes(std::string(FRAGMO_DIST_DIR) + "/restorer.exe");
}

// The check block as the restorer reads it: marker, version, size and CRC-32, little-endian.
std::vector<char> CheckBlock(const FileCheck& check) {
    std::vector<char> block(restorer_image::kCheckBlockSize, 0);
    std::memcpy(block.data(), "FXLCHECK", 8);
    block[8] = 1;
    for (int i = 0; i < 8; ++i)
        block[16 + static_cast<size_t>(i)] = static_cast<char>((static_cast<uint64_t>(check.size) >> (8 * i)) & 0xFF);
    for (int i = 0; i < 4; ++i)
        block[24 + static_cast<size_t>(i)] = static_cast<char>((check.crc >> (8 * i)) & 0xFF);
    return block;
}

// The name block as the restorer reads it: marker, version, length in UTF-16 units, the name; little-endian.
std::vector<char> NameBlock(const std::wstring& name) {
    std::vector<char> block(restorer_image::kNameBlockSize, 0);
    std::memcpy(block.data(), "FXLWNAME", 8);
    block[8] = 1;
    block[12] = static_cast<char>(name.size() & 0xFF);
    block[13] = static_cast<char>(name.size() >> 8);
    for (size_t i = 0; i < name.size(); ++i) {
        block[16 + 2 * i] = static_cast<char>(name[i] & 0xFF);
        block[17 + 2 * i] = static_cast<char>(name[i] >> 8);
    }
    return block;
}

// What a reader of the ANSI name field alone must find: the exact form in the ANSI code page, or a form with '?'
// in it that opens no file.
std::string ExpectedAnsi(const std::wstring& name) {
    BOOL usedDefault = FALSE;
    char ansi[1024] = {};
    const int length = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, name.data(), static_cast<int>(name.size()),
                                           ansi, sizeof ansi, "?", &usedDefault);
    return std::string(ansi, static_cast<size_t>(std::max(length, 0)));
}

// Checks the patched image against the template: the three fields, the check block and the name block as written,
// every other byte unchanged.
::testing::AssertionResult PatchedAsExpected(const std::vector<char>& patched, const std::string& fileName, int count,
                                             const FileCheck& check) {
    const std::vector<char> base = Template();
    if (base.size() < restorer_image::kImageMinimumSize || patched.size() != base.size())
        return ::testing::AssertionFailure() << "sizes " << patched.size() << " and " << base.size();
    std::vector<char> expected = base;
    const std::wstring wide = SystemFileName(fileName);
    const std::string name = ExpectedAnsi(wide);
    const std::string title = "Restaurador de " + name;
    std::memcpy(expected.data() + restorer_image::kTitleFieldOffset, title.c_str(), title.size() + 1);
    std::memcpy(expected.data() + restorer_image::kNameFieldOffset, name.c_str(), name.size() + 1);
    const int32_t n = count;
    std::memcpy(expected.data() + restorer_image::kPartCountOffset, &n, sizeof n);
    const std::vector<char> block = CheckBlock(check);
    std::memcpy(expected.data() + restorer_image::kCheckBlockOffset, block.data(), block.size());
    const std::vector<char> nameBlock = NameBlock(wide);
    std::memcpy(expected.data() + restorer_image::kNameBlockOffset, nameBlock.data(), nameBlock.size());
    for (size_t i = 0; i < base.size(); ++i)
        if (patched[i] != expected[i])
            return ::testing::AssertionFailure() << "byte " << i << " differs";
    // The placeholder stays behind each zero byte that is not the field's last.
    if ((title.size() < restorer_image::kFieldTextSize && base[restorer_image::kTitleFieldOffset + title.size() + 1] !=
                                                              static_cast<char>(restorer_image::kTitlePlaceholder)) ||
        (name.size() < restorer_image::kFieldTextSize && base[restorer_image::kNameFieldOffset + name.size() + 1] !=
                                                             static_cast<char>(restorer_image::kNamePlaceholder)))
        return ::testing::AssertionFailure() << "the template has no placeholder where expected";
    return ::testing::AssertionSuccess();
}

TEST(RestorerEmission, OnlyTheThreeFieldsDifferFromTheTemplate) {
    TempDir out;
    for (const std::string& name : {std::string("movie.avi"), std::string("año ñandú.bin"), LongestName(out, 'n')}) {
        const FileCheck check{0x123456789A, 0xCBF43926};
        ASSERT_FALSE(EmitRestorer(out.folder(), name, 7, check)) << name;
        EXPECT_TRUE(PatchedAsExpected(ReadBytes(out / ("Restaurador de " + name + ".exe")), name, 7, check)) << name;
    }
}

// A restorer already in the destination (an older split's, or a file of the user's under its name) is never
// written over: the entry is refused before its first part and the run goes on; one that appears after the last
// part ends the run, naming it. Either way it stays byte for byte as it was.
TEST(RestorerEmission, ARestorerAlreadyThereIsRefusedBeforeAnythingIsWritten) {
    TempDir source, out;
    auto bytes = Pattern(2500, 41);
    WriteBytes(source / "a.bin", bytes);
    WriteBytes(source / "b.bin", Pattern(1500, 43));
    const std::string restorer = out / "Restaurador de a.bin.exe";
    const std::vector<char> old = Pattern(100000, 42);
    WriteBytes(restorer, old);
    {
        SplitFixture fx;
        fx.AddEntry(source / "a.bin", 1000);
        fx.AddEntry(source / "b.bin", 1000);
        fx.prompts.folders = {out.path(), out.path()};
        SplitWorkerOptions options = fx.Options();
        options.emitRestorer = {};
        ASSERT_TRUE(fx.Run(std::move(options)));
        EXPECT_EQ(fx.report.end, SplitEnd::Completed);
        ASSERT_EQ(fx.report.entries.size(), 2u);
        EXPECT_EQ(fx.report.entries[0].outcome, EntryOutcome::SkippedRefused);
        EXPECT_EQ(fx.report.entries[0].refusal.problem, NameProblem::Exists);
        EXPECT_EQ(fx.report.entries[0].refusal.name, restorer);
        EXPECT_FALSE(Exists(out / "a.bin.0")) << "a part was written before the refusal";
        EXPECT_TRUE(ReadBytes(restorer) == old) << "the restorer already there was written over";
        EXPECT_EQ(fx.report.entries[1].outcome, EntryOutcome::Split) << "the run goes on";
        EXPECT_TRUE(
            PatchedAsExpected(ReadBytes(out / "Restaurador de b.bin.exe"), "b.bin", 2, CheckOf(Pattern(1500, 43))));
    }
    // Written by hand over one there, the restorer is refused with the system's reason.
    const std::optional<SplitFailure> failure = EmitRestorer(out.folder(), "a.bin", 3, CheckOf(bytes));
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->path, restorer);
    EXPECT_EQ(failure->error, static_cast<DWORD>(ERROR_FILE_EXISTS));
    EXPECT_TRUE(ReadBytes(restorer) == old);

    // One that appears while the parts are written: the run ends when the restorer is due, and the parts stay.
    TempDir fresh;
    const std::string appearing = fresh / "Restaurador de a.bin.exe";
    SplitFixture fx;
    fx.AddEntry(source / "a.bin", 500);
    fx.AddEntry(source / "b.bin", 1000);
    fx.prompts.folders = {fresh.path(), fresh.path()};
    SplitWorkerOptions options = fx.Options();
    options.emitRestorer = {};
    options.probe = [&](const SplitProbe& probe) {
        if (probe.point == SplitProbe::Point::PartDone && probe.row == 0 && probe.part == 4)
            WriteBytes(appearing, old);
    };
    ASSERT_TRUE(fx.Run(std::move(options)));
    EXPECT_EQ(fx.handlerRuns, 1);
    EXPECT_EQ(fx.report.end, SplitEnd::Failed);
    ASSERT_TRUE(fx.report.failure);
    EXPECT_EQ(fx.report.failure->operation, SplitOperation::EmitRestorer);
    EXPECT_EQ(fx.report.failure->path, appearing);
    EXPECT_EQ(fx.report.failure->error, static_cast<DWORD>(ERROR_FILE_EXISTS));
    EXPECT_EQ(fx.prompts.captions.size(), 1u) << "the later file is not split";
    EXPECT_TRUE(PartsMatch(fresh / "a.bin", bytes, 500, 5)) << "the parts written stay";
    EXPECT_TRUE(ReadBytes(appearing) == old) << "the file that appeared was written over";
}

TEST(RestorerEmission, NamesUpTo255UnitsAreTakenAndLongerOnesRefusedBeforeAnythingIsWritten) {
    struct Case {
        size_t nameUnits;
        bool accepted;
    } cases[] = {
        {255, true},  // the longest name Windows allows: its title takes 270 bytes of the field
        {256, false}, // the first that no file system holds and the name block cannot take
        {513, false}, // a name that passes the ANSI field too
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nameUnits);
        TempDir out;
        const std::string name(c.nameUnits, 'y');
        const FileCheck check{12345, 0xA1B2C3D4};
        EXPECT_EQ(FitsPatchBlock(name), c.accepted);
        if (c.accepted) {
            // The folders here leave no room for so long a name with the restorer's own around it: the image is
            // patched in memory as it would be in the file, and run under a short name.
            std::vector<char> patched = Template();
            ASSERT_GE(patched.size(), restorer_image::kImageMinimumSize);
            PatchRestorerImage(patched.data(), name, 1, check);
            EXPECT_TRUE(PatchedAsExpected(patched, name, 1, check));
            const std::string exe = out / "r.exe";
            WriteBytes(exe, patched);
            // The restorer takes the whole title as its window's caption.
            restorer_test::RestorerProcess restorer(winui::Widen(exe), winui::Widen(out.path()));
            ASSERT_NE(restorer.Window(), nullptr) << "the restorer did not start";
            EXPECT_EQ(test_support::WindowText(restorer.Window()), "Restaurador de " + name);
            continue;
        }
        std::optional<SplitFailure> failure = EmitRestorer(out.folder(), name, 1, check);
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->operation, SplitOperation::EmitRestorer);
        EXPECT_EQ(failure->error, static_cast<DWORD>(ERROR_FILENAME_EXCED_RANGE));
        EXPECT_TRUE(test_support::FolderNames(out.path()).empty()) << "nothing may be written";
    }
}

// Every name has an ANSI field that either is its exact form or opens no file: a '?' stands for each character
// without an exact form, never a look-alike that names another file.
TEST(RestorerEmission, TheAnsiFieldsHoldTheExactFormOrOneThatOpensNoFile) {
    const struct {
        std::wstring name;
        std::string ansiName; // under code page 1252
    } cases[] = {
        {L"año ñandú.txt", "a\xF1o \xF1"
                           "and\xFA.txt"},
        {L"cafő.bin", "caf?.bin"}, // never "cafo.bin"
        {L"видео.mp4", "?????.mp4"},
        {L"日本語.bin", "???.bin"},
        {L"foto \U0001F600.jpg", "foto ?.jpg"},
    };
    if (GetACP() != 1252)
        GTEST_SKIP() << "the expected bytes are those of code page 1252";
    for (const auto& c : cases) {
        std::vector<char> patched = Template();
        PatchRestorerImage(patched.data(), c.name, 2, FileCheck{5, 6});
        const std::string name(patched.data() + restorer_image::kNameFieldOffset);
        const std::string title(patched.data() + restorer_image::kTitleFieldOffset);
        // An emoji is one character: one '?' or one per UTF-16 unit, as the system makes it.
        if (c.name.find(L'\xD83D') != std::wstring::npos) {
            EXPECT_TRUE(name == c.ansiName || name == "foto ??.jpg") << name;
        } else {
            EXPECT_EQ(name, c.ansiName);
        }
        EXPECT_EQ(title, "Restaurador de " + name);
        EXPECT_EQ(patched[restorer_image::kNameBlockOffset], 'F') << "the name block is written for every name";
    }
}

struct EndToEndCase {
    std::string name;
    int size;
    int partSize;
    int parts;
};

TEST(RestorerEmission, TheEmittedRestorerRebuildsTheSplitFile) {
    const EndToEndCase cases[] = {
        {"vacío.bin", 0, 1000, 0},           {"exacto.dat", 3000, 1000, 3}, {"año ñandú.bin", 999, 1000, 1},
        {"muchas.partes", 100000, 250, 400}, {"", 5000, 2000, 3}, // the longest name the folders allow
    };
    for (EndToEndCase c : cases) {
        TempDir source, out;
        if (c.name.empty())
            c.name = LongestName(source.folder().size() > out.folder().size() ? source : out, 'L');
        SCOPED_TRACE(c.name.substr(0, 20));
        auto bytes = Pattern(static_cast<size_t>(c.size), static_cast<unsigned>(c.size + 5));
        WriteBytes(source / c.name, bytes);
        SplitFixture fx;
        fx.AddEntry(source / c.name, c.partSize);
        fx.prompts.folders = {out.path()};
        SplitWorkerOptions options = fx.Options();
        options.emitRestorer = {};
        ASSERT_TRUE(fx.Run(std::move(options)));
        ASSERT_EQ(fx.report.end, SplitEnd::Completed);
        ASSERT_EQ(fx.report.entries.at(0).outcome, EntryOutcome::Split) << fx.report.entries.at(0).error;
        ASSERT_TRUE(PartsMatch(out / c.name, bytes, c.partSize, c.parts));
        const std::string exe = out / ("Restaurador de " + c.name + ".exe");
        ASSERT_TRUE(PatchedAsExpected(ReadBytes(exe), c.name, c.parts, CheckOf(bytes)));

        restorer_test::RestorerProcess restorer(winui::Widen(exe), winui::Widen(out.path()));
        ASSERT_NE(restorer.Window(), nullptr) << "the restorer did not start";
        EXPECT_EQ(test_support::WindowText(restorer.Window()), "Restaurador de " + c.name);
        ASSERT_TRUE(restorer.Click(restorer_test::kRestaurar));
        restorer_test::Box box = restorer.WaitForBox();
        ASSERT_NE(box.window, nullptr) << "no box after the click on \"Restaurar\"";
        EXPECT_EQ(box.text, "Archivo Restaurado\nSe ha comprobado que es idéntico al original.")
            << "the restorer proves the file whole with the check data the splitter wrote";
        EXPECT_TRUE(restorer.CloseBox(box));
        ASSERT_TRUE(Exists(out / c.name));
        EXPECT_TRUE(ReadBytes(out / c.name) == bytes) << "the rebuilt file differs from the original";
    }
}

} // namespace
