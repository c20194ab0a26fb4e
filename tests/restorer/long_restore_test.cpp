// Restores that take long and files past 4 GiB, with the real restorer under wine. The parts are sparse files
// made here (their size costs nothing), marked with a few bytes at the places where 32-bit sizes break; the
// restored file costs its size, so it is made on /dev/shm when wine reaches it, and removed on every way out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <regex>
#include <string>
#include <vector>

#include "param_name.h"
#include "common/Crc32.h"
#include "restorer_driver.h"

namespace {

using namespace restorer_test;

const char kDone[] = "Archivo Restaurado";
const char kVerified[] = "Archivo Restaurado\nSe ha comprobado que es idéntico al original.";

constexpr std::uint64_t kGiB = 1ull << 30;
constexpr std::uint64_t kLargestPart = 4294967295ull; // 4 GiB - 1 byte, the largest file FAT32 holds

// The memory-backed folder where wine reaches it, otherwise the system's temporary folder.
std::string BigFilesBase() {
    const char* shm = "Z:\\dev\\shm\\";
    DWORD attributes = GetFileAttributesA(shm);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return shm;
    return std::string();
}

// A file of zeros but for one byte at each mark, a value of its own that no zero or neighbour mark shares.
struct SparseFile {
    std::uint64_t size;
    std::vector<std::uint64_t> marks;

    static char MarkByte(std::uint64_t at) { return static_cast<char>(((at * 131) ^ (at >> 32) * 29) % 251 + 1); }

    // The file's bytes from at on, into block.
    void Fill(std::uint64_t at, std::vector<char>& block) const {
        std::fill(block.begin(), block.end(), 0);
        for (std::uint64_t mark : marks)
            if (mark >= at && mark < at + block.size())
                block[static_cast<std::size_t>(mark - at)] = MarkByte(mark);
    }

    std::uint32_t Crc() const {
        std::vector<char> block(16u << 20);
        std::uint32_t crc = 0;
        for (std::uint64_t at = 0; at < size; at += block.size()) {
            block.resize(static_cast<std::size_t>(std::min<std::uint64_t>(block.size(), size - at)));
            Fill(at, block);
            crc = Crc32Update(crc, block.data(), block.size());
        }
        return crc;
    }
};

// The marks where sizes of 31 and 32 bits break, and the parts' own ends.
SparseFile Marked(std::uint64_t size, std::uint64_t partSize) {
    SparseFile file{size, {}};
    const std::uint64_t places[] = {0,
                                    (1ull << 31) - 1,
                                    1ull << 31,
                                    (1ull << 31) + 1,
                                    (1ull << 32) - 1,
                                    1ull << 32,
                                    (1ull << 32) + 1,
                                    partSize - 1,
                                    partSize,
                                    2 * partSize - 1,
                                    2 * partSize,
                                    size - 2,
                                    size - 1};
    for (std::uint64_t at : places)
        if (at < size && std::find(file.marks.begin(), file.marks.end(), at) == file.marks.end())
            file.marks.push_back(at);
    return file;
}

void SetFileSize(HANDLE file, std::uint64_t size) {
    LARGE_INTEGER at;
    at.QuadPart = static_cast<LONGLONG>(size);
    ASSERT_TRUE(SetFilePointerEx(file, at, nullptr, FILE_BEGIN));
    ASSERT_TRUE(SetEndOfFile(file));
}

// Cuts the file into sparse parts name.0, name.1, ... as the splitter would; returns the count.
int WriteSparseParts(const TempDir& folder, const std::string& name, const SparseFile& file, std::uint64_t partSize) {
    int count = 0;
    for (std::uint64_t begin = 0; begin < file.size; begin += partSize, ++count) {
        const std::uint64_t size = std::min(partSize, file.size - begin);
        const std::string part = folder / (name + "." + std::to_string(count));
        HANDLE handle =
            CreateFileA(part.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        EXPECT_NE(handle, INVALID_HANDLE_VALUE) << part;
        if (handle == INVALID_HANDLE_VALUE)
            return -1;
        SetFileSize(handle, size);
        for (std::uint64_t mark : file.marks) {
            if (mark < begin || mark >= begin + size)
                continue;
            LARGE_INTEGER at;
            at.QuadPart = static_cast<LONGLONG>(mark - begin);
            const char byte = SparseFile::MarkByte(mark);
            DWORD written = 0;
            EXPECT_TRUE(SetFilePointerEx(handle, at, nullptr, FILE_BEGIN) &&
                        WriteFile(handle, &byte, 1, &written, nullptr) && written == 1);
        }
        CloseHandle(handle);
    }
    return count;
}

// The restored file holds exactly the sparse file's bytes; the first difference is reported.
void ExpectSameBytes(const std::string& path, const SparseFile& file) {
    HANDLE handle = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    ASSERT_NE(handle, INVALID_HANDLE_VALUE) << path;
    LARGE_INTEGER size;
    EXPECT_TRUE(GetFileSizeEx(handle, &size));
    EXPECT_EQ(static_cast<std::uint64_t>(size.QuadPart), file.size);
    std::vector<char> expected(8u << 20), got(8u << 20);
    for (std::uint64_t at = 0; at < file.size; at += expected.size()) {
        const std::size_t length = static_cast<std::size_t>(std::min<std::uint64_t>(expected.size(), file.size - at));
        expected.resize(length);
        file.Fill(at, expected);
        DWORD read = 0;
        if (!ReadFile(handle, got.data(), static_cast<DWORD>(length), &read, nullptr) || read != length) {
            ADD_FAILURE() << "the restored file ends at " << at + read;
            break;
        }
        if (std::memcmp(got.data(), expected.data(), length) != 0) {
            std::size_t i = 0;
            while (got[i] == expected[i])
                ++i;
            ADD_FAILURE() << "the restored file differs at byte " << at + i;
            break;
        }
    }
    CloseHandle(handle);
}

struct BigCase {
    const char* title;
    std::uint64_t fileSize;
    std::uint64_t partSize;
    bool recorded; // with the file's size and CRC-32 in the check block
};

const BigCase kBigCases[] = {
    {"parts of 4 GiB less a byte, a file past 4 GiB, verified", 4 * kGiB + kGiB / 2 + 3, kLargestPart, true},
    {"parts of 2 GiB and a byte, a file past 4 GiB", 4 * kGiB + kGiB / 2 + 3, 2 * kGiB + 1, false},
};

class BigFile : public ::testing::TestWithParam<BigCase> {};

TEST_P(BigFile, IsRestoredByteForByte) {
    const BigCase& c = GetParam();
    const std::string name = "grande.iso";
    TempDir folder(BigFilesBase());
    const SparseFile file = Marked(c.fileSize, c.partSize);
    const int count = WriteSparseParts(folder, name, file, c.partSize);
    ASSERT_GT(count, 1);
    const std::string exe = folder / ("Restaurador de " + name + ".exe");
    ASSERT_TRUE(CopyFileA(TemplatePath().c_str(), exe.c_str(), TRUE));
    PatchRestorer(exe, "Restaurador de " + name, name, count);
    if (c.recorded)
        PatchCheckBlock(exe, file.size, file.Crc());

    RestorerProcess restorer(exe, folder.path());
    ASSERT_NE(restorer.Window(), nullptr);
    ASSERT_TRUE(restorer.Click(kRestaurar));
    Box box = restorer.WaitForBox(240000);
    ASSERT_NE(box.window, nullptr) << "no box after the restore";
    EXPECT_EQ(box.text, c.recorded ? kVerified : kDone);
    EXPECT_TRUE(restorer.CloseBox(box));
    ExpectSameBytes(folder / name, file);
}

INSTANTIATE_TEST_SUITE_P(Cases, BigFile, ::testing::ValuesIn(kBigCases),
                         [](const ::testing::TestParamInfo<BigCase>& param) {
                             return test_support::ParamName(param.param.title);
                         });

// How a long restore is ended before it is done.
enum class Ending { CloseBox, Salir, SessionEnd, Killed };

struct StopCase {
    const char* title;
    Ending ending;
};

const StopCase kStopCases[] = {
    {"the close box", Ending::CloseBox},
    {"Salir", Ending::Salir},
    {"the session ending", Ending::SessionEnd},
    {"the process killed", Ending::Killed},
};

class LongRestore : public ::testing::TestWithParam<StopCase> {};

// The percentage in the window's title during a restore, or -1 when the title shows none.
int TitlePercent(HWND window, const std::string& title) {
    std::smatch match;
    const std::string text = WindowText(window);
    if (!std::regex_match(text, match, std::regex("([0-9]{1,3})% - (.*)")) || match[2] != title)
        return -1;
    return std::stoi(match[1]);
}

// The names in the folder that are neither parts, the restorer nor the restored file: temporary files.
std::vector<std::string> Others(const TempDir& folder, const std::string& name, const std::string& exeName) {
    std::vector<std::string> others;
    for (const std::string& n : folder.Names())
        if (n != exeName && n != name && n.rfind(name + ".", 0) != 0)
            others.push_back(n);
    return others;
}

TEST_P(LongRestore, StaysLiveAndLeavesNothingWhenEndedEarly) {
    const StopCase& c = GetParam();
    const std::string name = "copia.img";
    const std::string exeName = "Restaurador de " + name + ".exe";
    const std::string title = "Restaurador de " + name;
    TempDir folder(BigFilesBase());
    // 64 GiB of sparse parts: far more than the restore gets through before it is ended.
    const SparseFile file = Marked(16 * kLargestPart, kLargestPart);
    const int count = WriteSparseParts(folder, name, file, kLargestPart);
    ASSERT_EQ(count, 16);
    const std::string exe = folder / exeName;
    ASSERT_TRUE(CopyFileA(TemplatePath().c_str(), exe.c_str(), TRUE));
    PatchRestorer(exe, title, name, count);
    const std::vector<std::string> namesBefore = folder.Names();

    RestorerProcess restorer(exe, folder.path());
    HWND window = restorer.Window();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(restorer.Click(kRestaurar));

    // The title shows the percentage, which moves on while the window answers at once.
    int first = -1;
    ASSERT_TRUE(WaitUntil([&] { return (first = TitlePercent(window, title)) >= 1; }, 60000))
        << "no percentage in the title: \"" << WindowText(window) << "\"";
    DWORD_PTR answer = 0;
    EXPECT_NE(SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 1000, &answer), 0)
        << "the window does not answer during the restore";
    EXPECT_TRUE(WaitUntil([&] { return TitlePercent(window, title) > first; }, 60000)) << "the percentage stands still";
    EXPECT_FALSE(Exists(folder / name)) << "the file is under its real name before it is complete";
    EXPECT_EQ(Others(folder, name, exeName).size(), 1u) << "one temporary file while the restore runs";

    // A second click on "Restaurar" starts nothing: no box, still one file being written.
    ASSERT_TRUE(restorer.Click(kRestaurar));
    Sleep(500);
    EXPECT_EQ(FindProcessWindow(restorer.ProcessId(), "#32770"), nullptr) << "a box came up";
    EXPECT_EQ(Others(folder, name, exeName).size(), 1u) << "a second restore started";
    EXPECT_GE(TitlePercent(window, title), first) << "the restore did not go on";

    switch (c.ending) {
        case Ending::CloseBox:
            PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
            break;
        case Ending::Salir:
            ASSERT_TRUE(restorer.Click(kSalir));
            break;
        case Ending::SessionEnd: {
            // Windows ends the process once its windows have answered: by then the file must be gone.
            DWORD_PTR ended = 0;
            EXPECT_NE(SendMessageTimeoutA(window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_NORMAL, 10000, &ended),
                      0);
            EXPECT_NE(SendMessageTimeoutA(window, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF, SMTO_NORMAL, 10000, &ended),
                      0);
            EXPECT_EQ(Others(folder, name, exeName), std::vector<std::string>())
                << "the session ends on a temporary file";
            restorer.Kill();
            break;
        }
        case Ending::Killed:
            restorer.Kill();
            break;
    }
    DWORD code = 1;
    ASSERT_TRUE(restorer.WaitForExit(code, 30000)) << "the restorer did not end";
    if (c.ending == Ending::CloseBox || c.ending == Ending::Salir) {
        EXPECT_EQ(code, 0u);
    }
    // Give the system its moment to remove a killed process's file.
    WaitUntil([&] { return Others(folder, name, exeName).empty(); }, 5000);
    std::vector<std::string> namesAfter = folder.Names();
    EXPECT_FALSE(Exists(folder / name)) << "an incomplete file was left under the real name";
    EXPECT_EQ(Others(folder, name, exeName), std::vector<std::string>()) << "a temporary file was left";
    std::vector<std::string> expected = namesBefore;
    std::sort(expected.begin(), expected.end());
    std::sort(namesAfter.begin(), namesAfter.end());
    EXPECT_EQ(namesAfter, expected);
}

INSTANTIATE_TEST_SUITE_P(Endings, LongRestore, ::testing::ValuesIn(kStopCases),
                         [](const ::testing::TestParamInfo<StopCase>& param) {
                             return test_support::ParamName(param.param.title);
                         });

} // namespace
