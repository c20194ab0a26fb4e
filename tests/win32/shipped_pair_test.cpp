// The programs that ship, dist/win32/FragmoXL.exe and the restorer it writes, run under 32-bit wine and worked
// from this 64-bit driver as a user works them: a file named on the splitter's command line, the part size typed,
// Add and Split clicked, the folder browser answered; then the restorer written beside the parts clicked, whole
// and with a damaged part. The 4.5 GiB case needs FRAGMO_BIG_DISK, a folder on a disk of its own.
// tests/win32/stage.sh runs each case in a process of its own, under the processor model it chooses.
#include <gtest/gtest.h>

#include "program_driver.h"
#include "screen_capture.h"
#include "ui_test_support.h"

#include <shlobj.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

namespace {

using namespace e2e_test;

constexpr std::size_t kCheckOffset = 7608; // the check block in the restorer's file
constexpr int64_t kGiB = int64_t{1} << 30;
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
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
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

int64_t SizeOf(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data))
        return -1;
    return (static_cast<int64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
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
    Bytes image = ReadAll(exe);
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

// The offset of the first byte where two files differ, or -1 when they are equal.
int64_t FirstDifference(const std::string& a, const std::string& b) {
    HANDLE fb = CreateFileA(b.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN,
                            nullptr);
    if (fb == INVALID_HANDLE_VALUE)
        return 0;
    int64_t at = 0, difference = -1;
    auto other = std::make_unique<char[]>(8 << 20);
    bool read = ForEachBlock(a, [&](const char* data, DWORD size) {
        DWORD got = 0;
        if (difference >= 0)
            return;
        if (!ReadFile(fb, other.get(), size, &got, nullptr) || got != size || std::memcmp(data, other.get(), size) != 0)
            difference = at;
        at += size;
    });
    char extra = 0;
    DWORD got = 0;
    if (difference < 0 && (!read || (ReadFile(fb, &extra, 1, &got, nullptr) && got != 0)))
        difference = at;
    CloseHandle(fb);
    return difference;
}

std::vector<std::string> Sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
}

// The parts of a file and its restorer, by name, as the splitter writes them.
std::vector<std::string> SplitNames(const std::string& name, int64_t parts) {
    std::vector<std::string> names = {"Restaurador de " + name + ".exe"};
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
    TestFolder source;
    const std::string file = source / kName;
    const Bytes original = Pattern(kSize, 11);
    WriteAll(file, original);
    const std::string out = SplitFolder();
    test_support::RemoveTree(out);
    ASSERT_TRUE(CreateDirectoryA(out.c_str(), nullptr)) << out;

    ASSERT_NO_FATAL_FAILURE(SplitFromCommandLine(file, std::to_string(kPart), out, 60000));

    EXPECT_EQ(Sorted(test_support::FolderNames(out)), SplitNames(kName, kParts));
    for (int64_t n = 0; n < kParts; ++n) {
        const std::size_t at = static_cast<std::size_t>(n) * kPart;
        const Bytes expected(original.begin() + static_cast<std::ptrdiff_t>(at),
                             original.begin() + static_cast<std::ptrdiff_t>(std::min(kSize, at + kPart)));
        EXPECT_TRUE(ReadAll(out + "\\" + kName + "." + std::to_string(n)) == expected) << "part " << n;
    }
    EXPECT_TRUE(ReadAll(file) == original) << "the source file changed";
    ExpectCheckBlock(out + "\\Restaurador de " + kName + ".exe", RecordOf(file));
}

// A fresh folder holding the parts and the restorer of the split above.
void CopySplit(const TestFolder& folder) {
    const std::string from = SplitFolder();
    ASSERT_EQ(Sorted(test_support::FolderNames(from)), SplitNames(kName, kParts))
        << "the split case left no parts in " << from;
    for (const std::string& name : test_support::FolderNames(from))
        ASSERT_TRUE(CopyFileA((from + "\\" + name).c_str(), (folder / name).c_str(), TRUE)) << name;
}

TEST_F(ShippedPair, TheRestorerClickedRebuildsTheFileAndSaysItIsVerified) {
    TestFolder folder;
    ASSERT_NO_FATAL_FAILURE(CopySplit(folder));
    RestorerProcess restorer(folder / ("Restaurador de " + kName + ".exe"), folder.Path());
    ASSERT_NE(restorer.Window(), nullptr) << "no restorer window";
    ASSERT_TRUE(restorer.Click(kRestaurar)) << "the pointer did not reach \"Restaurar\"";
    Box box = restorer.WaitForBox(60000);
    ASSERT_NE(box.window, nullptr) << "no box after the click on \"Restaurar\"";
    EXPECT_EQ(box.text, kVerified);
    EXPECT_TRUE(restorer.CloseBox(box));
    EXPECT_TRUE(ReadAll(folder / kName) == Pattern(kSize, 11)) << "the rebuilt file differs from the original";
    std::vector<std::string> expected = SplitNames(kName, kParts);
    expected.push_back(kName);
    EXPECT_EQ(Sorted(folder.Names()), Sorted(expected));
}

TEST_F(ShippedPair, TheRestorerRefusesAPartWithAFlippedByteAndLeavesNothing) {
    TestFolder folder;
    ASSERT_NO_FATAL_FAILURE(CopySplit(folder));
    const std::string damaged = folder / (kName + ".2");
    Bytes part = ReadAll(damaged);
    part[part.size() / 2] ^= 0x10;
    WriteAll(damaged, part);

    RestorerProcess restorer(folder / ("Restaurador de " + kName + ".exe"), folder.Path());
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

// Marks where 31- and 32-bit sizes break; everything else of the 4.5 GiB file is zero (and costs nothing).
struct Mark {
    int64_t at;
    char byte;
};
constexpr int64_t kBigSize = 4 * kGiB + kGiB / 2 + 12345;
const Mark kMarks[] = {
    {0, 'a'},
    {2 * kGiB - 1, 'b'},
    {2 * kGiB, 'c'},
    {2 * kGiB + 1, 'd'},
    {4 * kGiB - 2, 'e'},
    {4 * kGiB - 1, 'f'},
    {4 * kGiB, 'g'},
    {4 * kGiB + 1, 'h'},
    {kBigSize - 1, 'z'},
};

bool WriteAt(HANDLE file, int64_t at, const void* data, DWORD size) {
    LARGE_INTEGER where{};
    where.QuadPart = at;
    DWORD written = 0;
    return SetFilePointerEx(file, where, nullptr, FILE_BEGIN) && WriteFile(file, data, size, &written, nullptr) &&
           written == size;
}

char ReadAt(const std::string& path, int64_t at) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    char byte = '?';
    LARGE_INTEGER where{};
    where.QuadPart = at;
    DWORD got = 0;
    if (file != INVALID_HANDLE_VALUE && SetFilePointerEx(file, where, nullptr, FILE_BEGIN))
        ReadFile(file, &byte, 1, &got, nullptr);
    if (file != INVALID_HANDLE_VALUE)
        CloseHandle(file);
    return got == 1 ? byte : '?';
}

TEST_F(ShippedPair, AFileOf4_5GiBIsSplitIntoPartsOf4GiBLessOneByteAndRebuilt) {
    const std::string disk = test_support::DriveFolder("FRAGMO_BIG_DISK");
    ASSERT_FALSE(disk.empty()) << "FRAGMO_BIG_DISK names no folder";
    const std::string source = disk + "\\fuente", out = disk + "\\partes", file = source + "\\video.mkv";
    ASSERT_TRUE(CreateDirectoryA(source.c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA(out.c_str(), nullptr));
    {
        HANDLE made = CreateFileA(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(made, INVALID_HANDLE_VALUE);
        LARGE_INTEGER end{};
        end.QuadPart = kBigSize;
        bool ok = SetFilePointerEx(made, end, nullptr, FILE_BEGIN) && SetEndOfFile(made);
        for (const Mark& mark : kMarks)
            ok = ok && WriteAt(made, mark.at, &mark.byte, 1);
        CloseHandle(made);
        ASSERT_TRUE(ok) << "the sparse source could not be made";
    }
    const int64_t part = 4 * kGiB - 1;
    ASSERT_NO_FATAL_FAILURE(SplitFromCommandLine(file, std::to_string(part), out, 900000));

    EXPECT_EQ(Sorted(test_support::FolderNames(out)), SplitNames("video.mkv", 2));
    EXPECT_EQ(SizeOf(out + "\\video.mkv.0"), part);
    EXPECT_EQ(SizeOf(out + "\\video.mkv.1"), kBigSize - part);
    for (const Mark& mark : kMarks)
        EXPECT_EQ(ReadAt(out + "\\video.mkv." + std::to_string(mark.at / part), mark.at % part), mark.byte)
            << "the mark at " << mark.at;
    const std::string exe = out + "\\Restaurador de video.mkv.exe";
    ExpectCheckBlock(exe, RecordOf(file));

    {
        RestorerProcess restorer(exe, out);
        ASSERT_NE(restorer.Window(), nullptr) << "no restorer window";
        ASSERT_TRUE(restorer.Click(kRestaurar)) << "the pointer did not reach \"Restaurar\"";
        Box box = restorer.WaitForBox(900000);
        ASSERT_NE(box.window, nullptr) << "no box after the click on \"Restaurar\"";
        EXPECT_EQ(box.text, kVerified);
        EXPECT_TRUE(restorer.CloseBox(box));
    }
    // The parts go before the comparison: the disk never holds the parts and the copy twice.
    DeleteFileA((out + "\\video.mkv.0").c_str());
    DeleteFileA((out + "\\video.mkv.1").c_str());
    EXPECT_EQ(SizeOf(out + "\\video.mkv"), kBigSize);
    EXPECT_EQ(FirstDifference(file, out + "\\video.mkv"), -1) << "the rebuilt file differs from the original";
    test_support::RemoveTree(out);
    test_support::RemoveTree(source);
}

// To come, once the splitter takes any Unicode name and the restorer takes the keyboard:
//   - a file whose name lies outside the ANSI code page, split and rebuilt;
//   - a restorer used from the keyboard alone.

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // A failed check keeps a picture of the screen at that moment, named after the case.
    test_support::CaptureScreenOnFailure(test_support::DriveFolder("FRAGMO_SCREENSHOTS"));
    return RUN_ALL_TESTS();
}
