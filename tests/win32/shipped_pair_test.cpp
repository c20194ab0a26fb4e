// The programs that ship, dist/win32/FragmoXL.exe and the restorer it writes, run under 32-bit wine and worked
// from this 64-bit driver as a user works them: a file named on the splitter's command line, the part size typed,
// Add and Split clicked, the folder browser answered; then the restorer written beside the parts clicked, whole
// and with a damaged part, or worked from the keyboard alone; and a file whose name the ANSI code page cannot
// spell, split and rebuilt. The 4.5 GiB case needs FRAGMO_BIG_DISK, a folder on a disk of its own.
// tests/win32/stage.sh runs each case in a process of its own, under the processor model it chooses.
#include <gtest/gtest.h>

#include "big_file.h"
#include "console_driver.h"
#include "key_input.h"
#include "program_driver.h"
#include "screen_capture.h"
#include "ui_test_support.h"
#include "unicode_names.h"
#include "winui/Utf8.h"

#include <shlobj.h>

#include <algorithm>
#include <cstdint>
#include <memory>

namespace {

using namespace e2e_test;

constexpr std::size_t kCheckOffset = 7608; // the check block in the restorer's file
// The first folder browser of a fresh prefix fills wine's 32-bit shell folders first, on an emulated processor.
constexpr int kBrowserMs = 90000;
const std::string kVerified = "Archivo Restaurado\nSe ha comprobado que es idéntico al original.";

// CRC-32 of zip and PNG, a table a byte at a time: the test's own, apart from the one the programs carry.
class Crc {
public:
    Crc() {
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int bit = 0; bit < 8; ++bit)
                c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
            table_[i] = c;
        }
    }
    void Add(const char* data, std::size_t size) {
        for (std::size_t i = 0; i < size; ++i)
            state_ = table_[(state_ ^ static_cast<unsigned char>(data[i])) & 0xFF] ^ (state_ >> 8);
    }
    uint32_t Value() const { return ~state_; }

private:
    uint32_t table_[256];
    uint32_t state_ = 0xFFFFFFFFu;
};

// A file read whole in large blocks, given to fn block by block; false when it cannot be read.
template <typename Fn> bool ForEachBlock(const std::string& path, Fn fn) {
    HANDLE file = CreateFileW(winui::Widen(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    constexpr DWORD kChunk = 8 << 20;
    auto buffer = std::make_unique<char[]>(kChunk);
    bool ok = true;
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(file, buffer.get(), kChunk, &got, nullptr)) {
            ok = false;
            break;
        }
        if (got == 0)
            break;
        fn(buffer.get(), got);
    }
    CloseHandle(file);
    return ok;
}

// The size and CRC-32 a file's restorer must record, computed here from the file itself.
struct Record {
    uint64_t size = 0;
    uint32_t crc = 0;
};

Record RecordOf(const std::string& path) {
    Crc crc;
    Record record;
    EXPECT_TRUE(ForEachBlock(path, [&](const char* data, DWORD size) {
        crc.Add(data, size);
        record.size += size;
    })) << path;
    record.crc = crc.Value();
    return record;
}

// The check block as read from a restorer: "FXLCHECK", version, zero, size, CRC-32, zero; little-endian.
void ExpectCheckBlock(const std::string& exe, const Record& expected) {
    Bytes image = ReadBytes(exe);
    ASSERT_GE(image.size(), kCheckOffset + 32) << exe;
    const unsigned char* block = reinterpret_cast<const unsigned char*>(image.data()) + kCheckOffset;
    auto number = [&](std::size_t at, int bytes) {
        uint64_t value = 0;
        for (int i = bytes - 1; i >= 0; --i)
            value = value << 8 | block[at + static_cast<std::size_t>(i)];
        return value;
    };
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(block), 8), "FXLCHECK");
    EXPECT_EQ(number(8, 4), 1u) << "version";
    EXPECT_EQ(number(12, 4), 0u);
    EXPECT_EQ(number(16, 8), expected.size) << "size";
    EXPECT_EQ(number(24, 4), expected.crc) << "CRC-32";
    EXPECT_EQ(number(28, 4), 0u);
}

std::vector<std::string> Sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
}

// The parts of a file, its restorer, and the checksum and the two joiners beside them, by name, as the splitter
// writes them.
std::vector<std::string> SplitNames(const std::string& name, int64_t parts) {
    std::vector<std::string> names = {"Restaurador de " + name + ".exe", name + ".sha256", "Unir " + name + ".cmd",
                                      "unir " + name + ".sh"};
    for (int64_t n = 0; n < parts; ++n)
        names.push_back(name + "." + std::to_string(n));
    return Sorted(names);
}

// The split that the restorer cases take apart, kept in a folder that outlives the case that makes it.
const std::string kName = "informe final.bin";
constexpr std::size_t kSize = 250001;
constexpr std::size_t kPart = 60000;
constexpr int64_t kParts = 5;

std::string SplitFolder() {
    const std::string folder = test_support::DriveFolder("FRAGMO_STAGE_PARTS");
    if (!folder.empty())
        return folder;
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    return std::string(temp) + "fragmo_win32_stage_parts";
}

class ShippedPair : public ProgramTest {
protected:
    // The splitter, started with file on its command line, splits it into parts of partSize bytes in folder.
    void SplitFromCommandLine(const std::string& file, const std::string& partSize, const std::string& folder,
                              int runMs) {
        ASSERT_NO_FATAL_FAILURE(Start({file}));
        HWND fileBox = Control(MainControl::FileEdt);
        ASSERT_TRUE(Await([&] { return ControlText(fileBox) == file; }, "the file in the file box"))
            << "the file box holds \"" << ControlText(fileBox) << "\"";

        HWND combo = Control(MainControl::ComboBox1);
        ASSERT_TRUE(FocusBox(combo));
        for (char digit : partSize)
            PressKey(static_cast<WORD>(digit));
        ASSERT_TRUE(Await([&] { return ControlText(combo) == partSize; }, "the typed part size"))
            << "the size box holds \"" << ControlText(combo) << "\"";
        HWND bytes = Control(MainControl::RadioButton1);
        ASSERT_TRUE(ClickOn(bytes));
        ASSERT_TRUE(Await([&] { return Send(bytes, BM_GETCHECK, 0, 0) == BST_CHECKED; }, "the unit \"bytes\""));
        ASSERT_TRUE(ClickOn(Control(MainControl::AddBtn)));
        ASSERT_TRUE(Await([&] { return ListRows() == 1; }, "the new row of the list"));

        ASSERT_TRUE(ClickOn(Control(MainControl::SplitBtn)));
        const std::string name = file.substr(file.rfind('\\') + 1);
        ASSERT_NO_FATAL_FAILURE(AnswerBrowser(name, folder));
        ASSERT_TRUE(Await(
            [&] { return FindProcessWindow(program_->Id(), "Fragmo.PartirFrm") == nullptr && IsWindowEnabled(main_); },
            "the end of the split", runMs));
        EXPECT_EQ(ListRows(), 0);

        ASSERT_TRUE(ClickOn(Control(MainControl::CloseBtn)));
        DWORD code = 1;
        ASSERT_TRUE(program_->WaitForExit(code, kStep)) << "the splitter did not close";
        EXPECT_EQ(code, 0u);
        program_.reset();
    }

    // The folder browser asking where the parts of name go: folder selected through the browser's own message,
    // then its OK button clicked.
    void AnswerBrowser(const std::string& name, const std::string& folder) {
        Dialog browser;
        ASSERT_TRUE(Await(
            [&] {
                browser = ShownDialog(program_->Id());
                return browser.window && browser.kind == DialogKind::FolderBrowser && IsWindowEnabled(browser.window);
            },
            "the folder browser for " + name, kBrowserMs));
        EXPECT_NE(LabelTexts(browser.window).find("Seleccione el directorio de destino de los trozos de: " + name),
                  std::string::npos)
            << LabelTexts(browser.window);
        HWND tree = FindWindowExA(browser.window, nullptr, "SysTreeView32", nullptr);
        RemoteMemory path(program_->Handle(), folder.size() + 1);
        path.Write(folder.c_str(), folder.size() + 1);
        const std::string last = folder.substr(folder.rfind('\\') + 1);
        ASSERT_TRUE(Await(
            [&] {
                Send(browser.window, BFFM_SETSELECTIONA, TRUE, reinterpret_cast<LPARAM>(path.At()));
                return SelectedInTree(tree) == last;
            },
            "the folder " + folder + " selected in the browser"));
        ASSERT_TRUE(ClickOn(GetDlgItem(browser.window, IDOK)));
        ASSERT_TRUE(Await([&] { return !IsWindow(browser.window) || !IsWindowVisible(browser.window); },
                          "the folder browser to close"));
    }

    // The item selected in the browser's tree, read through memory of the program's (32-bit) process.
    std::string SelectedInTree(HWND tree) {
        auto item = Send(tree, TVM_GETNEXTITEM, TVGN_CARET, 0);
        if (!item)
            return std::string();
        // The 32-bit layout of TVITEMA: mask, item, state, stateMask, text, text size, ...
        struct Item32 {
            uint32_t mask, item, state, stateMask, text, textMax, image, selectedImage, children, param;
        };
        RemoteMemory remote(program_->Handle(), sizeof(Item32) + MAX_PATH);
        Item32 asked{};
        asked.mask = TVIF_TEXT;
        asked.item = static_cast<uint32_t>(item);
        asked.text = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(remote.At(sizeof(Item32))));
        asked.textMax = MAX_PATH;
        char text[MAX_PATH] = {};
        if (!remote.Write(&asked, sizeof asked) || !remote.Write(text, sizeof text, sizeof(Item32)))
            return std::string();
        Send(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(remote.At()));
        remote.Read(text, sizeof text - 1, sizeof(Item32));
        return text;
    }
};

TEST_F(ShippedPair, TheSplitterSplitsAFileNamedOnItsCommandLineAndRecordsItsSizeAndCrc) {
    TempDir source;
    const std::string file = source / kName;
    const Bytes original = Pattern(kSize, 11);
    WriteBytes(file, original);
    const std::string out = SplitFolder();
    test_support::RemoveTree(out);
    ASSERT_TRUE(CreateDirectoryA(out.c_str(), nullptr)) << out;

    ASSERT_NO_FATAL_FAILURE(SplitFromCommandLine(file, std::to_string(kPart), out, 60000));

    EXPECT_EQ(Sorted(test_support::FolderNames(out)), SplitNames(kName, kParts));
    for (int64_t n = 0; n < kParts; ++n) {
        const std::size_t at = static_cast<std::size_t>(n) * kPart;
        const Bytes expected(original.begin() + static_cast<std::ptrdiff_t>(at),
                             original.begin() + static_cast<std::ptrdiff_t>(std::min(kSize, at + kPart)));
        EXPECT_TRUE(ReadBytes(out + "\\" + kName + "." + std::to_string(n)) == expected) << "part " << n;
    }
    EXPECT_TRUE(ReadBytes(file) == original) << "the source file changed";
    ExpectCheckBlock(out + "\\Restaurador de " + kName + ".exe", RecordOf(file));
}

// A fresh folder holding the parts and the restorer of the split above.
void CopySplit(const TempDir& folder) {
    const std::string from = SplitFolder();
    ASSERT_EQ(Sorted(test_support::FolderNames(from)), SplitNames(kName, kParts))
        << "the split case left no parts in " << from;
    for (const std::string& name : test_support::FolderNames(from))
        ASSERT_TRUE(CopyFileA((from + "\\" + name).c_str(), (folder / name).c_str(), TRUE)) << name;
}

// The restorer at exe, started in folder and clicked on "Restaurar" as a user does: its box must say that the file
// was rebuilt and verified.
void RestoreByClick(const std::string& exe, const std::string& folder, int runMs) {
    RestorerProcess restorer(winui::Widen(exe), winui::Widen(folder));
    ASSERT_NE(restorer.Window(), nullptr) << "no restorer window";
    ASSERT_TRUE(restorer.Click(kRestaurar)) << "the pointer did not reach \"Restaurar\"";
    Box box = restorer.WaitForBox(runMs);
    ASSERT_NE(box.window, nullptr) << "no box after the click on \"Restaurar\"";
    EXPECT_EQ(box.text, kVerified);
    EXPECT_TRUE(restorer.CloseBox(box));
}

TEST_F(ShippedPair, TheRestorerClickedRebuildsTheFileAndSaysItIsVerified) {
    TempDir folder;
    ASSERT_NO_FATAL_FAILURE(CopySplit(folder));
    ASSERT_NO_FATAL_FAILURE(RestoreByClick(folder / ("Restaurador de " + kName + ".exe"), folder.path(), 60000));
    EXPECT_TRUE(ReadBytes(folder / kName) == Pattern(kSize, 11)) << "the rebuilt file differs from the original";
    std::vector<std::string> expected = SplitNames(kName, kParts);
    expected.push_back(kName);
    EXPECT_EQ(Sorted(folder.Names()), Sorted(expected));
}

TEST_F(ShippedPair, TheRestorerRefusesAPartWithAFlippedByteAndLeavesNothing) {
    TempDir folder;
    ASSERT_NO_FATAL_FAILURE(CopySplit(folder));
    const std::string damaged = folder / (kName + ".2");
    Bytes part = ReadBytes(damaged);
    part[part.size() / 2] ^= 0x10;
    WriteBytes(damaged, part);

    RestorerProcess restorer(folder / ("Restaurador de " + kName + ".exe"), folder.path());
    ASSERT_NE(restorer.Window(), nullptr) << "no restorer window";
    ASSERT_TRUE(restorer.Click(kRestaurar)) << "the pointer did not reach \"Restaurar\"";
    Box box = restorer.WaitForBox(60000);
    ASSERT_NE(box.window, nullptr) << "no box after the click on \"Restaurar\"";
    EXPECT_EQ(box.text.substr(0, box.text.find('\n')), "Se produjo un fallo a la hora de restaurar el archivo");
    EXPECT_NE(box.text.find("\nEl archivo restaurado no coincide con el original: alguna de las partes está dañada"),
              std::string::npos)
        << box.text;
    EXPECT_TRUE(restorer.CloseBox(box));
    // Nothing is left: neither the file nor its copy under a temporary name.
    EXPECT_EQ(Sorted(folder.Names()), SplitNames(kName, kParts));
}

TEST_F(ShippedPair, AFileOf4_5GiBIsSplitIntoPartsOf4GiBLessOneByteAndRebuilt) {
    const std::string disk = test_support::DriveFolder("FRAGMO_BIG_DISK");
    ASSERT_FALSE(disk.empty()) << "FRAGMO_BIG_DISK names no folder";
    const std::string source = disk + "\\fuente", out = disk + "\\partes", file = source + "\\video.mkv";
    ASSERT_TRUE(CreateDirectoryA(source.c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA(out.c_str(), nullptr));
    ASSERT_TRUE(big_file::MakeSource(file)) << "the sparse source could not be made";
    const int64_t part = 4 * big_file::kGiB - 1;
    ASSERT_NO_FATAL_FAILURE(SplitFromCommandLine(file, std::to_string(part), out, 900000));

    EXPECT_EQ(Sorted(test_support::FolderNames(out)), SplitNames("video.mkv", 2));
    EXPECT_EQ(big_file::SizeOf(out + "\\video.mkv.0"), part);
    EXPECT_EQ(big_file::SizeOf(out + "\\video.mkv.1"), big_file::kSize - part);
    for (const big_file::Mark& mark : big_file::kMarks)
        EXPECT_EQ(big_file::ReadAt(out + "\\video.mkv." + std::to_string(mark.at / part), mark.at % part), mark.byte)
            << "the mark at " << mark.at;
    const std::string exe = out + "\\Restaurador de video.mkv.exe";
    ExpectCheckBlock(exe, RecordOf(file));

    ASSERT_NO_FATAL_FAILURE(RestoreByClick(exe, out, 900000));
    // The parts go before the comparison: the disk never holds the parts and the copy twice.
    DeleteFileA((out + "\\video.mkv.0").c_str());
    DeleteFileA((out + "\\video.mkv.1").c_str());
    EXPECT_EQ(big_file::SizeOf(out + "\\video.mkv"), big_file::kSize);
    EXPECT_EQ(big_file::FirstDifference(file, out + "\\video.mkv"), -1) << "the rebuilt file differs from the original";
    test_support::RemoveTree(out);
    test_support::RemoveTree(source);
}

// Cyrillic, CJK and a character beyond 16 bits: no ANSI code page spells this name, so the splitter must take it
// wide from its command line and the restorer must find its parts and name the file by its wide name block.
const std::string kWideName = "видео 日本語 😀.bin";

TEST_F(ShippedPair, ANameOutsideTheAnsiCodePageIsSplitAndRebuiltUnderThatName) {
    ASSERT_FALSE(unicode_test::HasExactAnsiForm(kWideName)) << "code page " << GetACP() << " spells " << kWideName;
    TempDir source, out;
    const std::string file = source / kWideName;
    const Bytes original = Pattern(kSize, 13);
    WriteBytes(file, original);

    ASSERT_NO_FATAL_FAILURE(SplitFromCommandLine(file, std::to_string(kPart), out.path(), 60000));

    EXPECT_EQ(Sorted(out.Names()), SplitNames(kWideName, kParts));
    const std::string exe = out / ("Restaurador de " + kWideName + ".exe");
    ExpectCheckBlock(exe, RecordOf(file));
    ASSERT_NO_FATAL_FAILURE(RestoreByClick(exe, out.path(), 60000));
    EXPECT_TRUE(ReadBytes(out / kWideName) == original) << "the rebuilt file differs from the original";
    std::vector<std::string> expected = SplitNames(kWideName, kParts);
    expected.push_back(kWideName);
    EXPECT_EQ(Sorted(out.Names()), Sorted(expected));
    EXPECT_TRUE(ReadBytes(file) == original) << "the source file changed";
}

// The shipped console program, FragmoXL.com, run as a script runs it, its streams on pipes: a split with the
// restorer's check block, then the join of those parts into another folder, proven identical by the checksum.
TEST_F(ShippedPair, TheConsoleProgramSplitsAndJoinsWithExitCodeZero) {
    TempDir source, out, joined;
    const std::string file = source / kName;
    const Bytes original = Pattern(kSize, 17);
    WriteBytes(file, original);
    const std::string program = std::string(FRAGMO_DIST_DIR) + "\\FragmoXL.com";

    console_test::ConsoleResult split = console_test::RunConsole(
        program, source.path(), {"/partir", file, "/tamaño:" + std::to_string(kPart), "/destino:" + out.path()},
        120000);
    ASSERT_TRUE(split.ended) << "the split did not end";
    EXPECT_EQ(split.code, 0u) << split.out << split.err;
    EXPECT_NE(split.out.find("Partido \"" + file + "\": " + std::to_string(kParts) + " partes"), std::string::npos)
        << split.out;
    EXPECT_EQ(Sorted(out.Names()), SplitNames(kName, kParts));
    ExpectCheckBlock(out / ("Restaurador de " + kName + ".exe"), RecordOf(file));

    console_test::ConsoleResult join =
        console_test::RunConsole(program, out.path(), {"/unir", kName + ".0", "/destino:" + joined.path()}, 120000);
    ASSERT_TRUE(join.ended) << "the join did not end";
    EXPECT_EQ(join.code, 0u) << join.out << join.err;
    EXPECT_NE(join.out.find("Se ha comprobado que es idéntico al original."), std::string::npos) << join.out;
    EXPECT_TRUE(ReadBytes(joined / kName) == original) << "the joined file differs from the original";
    EXPECT_EQ(joined.Names(), std::vector<std::string>{kName});
}

// The restorer from the keyboard alone: "Restaurar" has the focus when the window opens, so Enter restores at
// once; Enter answers the box, and Esc then ends the program.
TEST_F(ShippedPair, TheRestorerFromTheKeyboardRestoresOnEnterAndLeavesOnEsc) {
    TempDir folder;
    ASSERT_NO_FATAL_FAILURE(CopySplit(folder));
    // The pointer off the window, so that only the keys reach it.
    SetCursorPos(2, 2);
    RestorerProcess restorer(folder / ("Restaurador de " + kName + ".exe"), folder.path());
    HWND window = restorer.Window();
    ASSERT_NE(window, nullptr) << "no restorer window";
    HWND restaurar = FindWindowExW(window, nullptr, L"Button", L"&Restaurar");
    ASSERT_NE(restaurar, nullptr) << "no button \"Restaurar\"";
    auto toFront = [](HWND front) {
        return WaitUntil(
            [&] {
                if (GetForegroundWindow() != front)
                    SetForegroundWindow(front);
                return GetForegroundWindow() == front;
            },
            kStep);
    };
    ASSERT_TRUE(toFront(window)) << "the restorer did not come to the front";
    ASSERT_TRUE(WaitUntil([&] { return test_keys::FocusOf(window) == restaurar; }, kStep))
        << "\"Restaurar\" has not the focus when the window opens";

    test_keys::Press(VK_RETURN);
    Box box = restorer.WaitForBox(60000);
    ASSERT_NE(box.window, nullptr) << "Enter did not restore";
    EXPECT_EQ(box.text, kVerified);
    ASSERT_TRUE(toFront(box.window)) << "the box did not come to the front";
    test_keys::Press(VK_RETURN);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box.window); }, kStep)) << "Enter did not answer the box";
    EXPECT_TRUE(ReadBytes(folder / kName) == Pattern(kSize, 11)) << "the rebuilt file differs from the original";

    ASSERT_TRUE(toFront(window)) << "the restorer did not come back to the front";
    EXPECT_TRUE(WaitUntil([&] { return test_keys::FocusOf(window) == restaurar; }, kStep))
        << "the focus did not come back to \"Restaurar\"";
    test_keys::Press(VK_ESCAPE);
    DWORD code = 1;
    ASSERT_TRUE(restorer.WaitForExit(code, kStep)) << "Esc did not end the restorer";
    EXPECT_EQ(code, 0u);
    std::vector<std::string> expected = SplitNames(kName, kParts);
    expected.push_back(kName);
    EXPECT_EQ(Sorted(folder.Names()), Sorted(expected));
}

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // A failed check keeps a picture of the screen at that moment, named after the case.
    test_support::CaptureScreenOnFailure(test_support::DriveFolder("FRAGMO_SCREENSHOTS"));
    return RUN_ALL_TESTS();
}
