// FragmoXL.com run as a script runs it: CreateProcessW with its streams on pipes, real files in a fresh folder,
// the exit code read. Split and join, a name in any script, every way the command line or a file can be wrong,
// Ctrl+Break inside a part of a split and of a join.
#include <gtest/gtest.h>

#include "console_driver.h"
#include "ui_test_support.h"
#include "winui/Utf8.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using console_test::ConsoleProcess;
using console_test::ConsoleResult;
using test_support::Exists;
using test_support::Pattern;
using test_support::ReadBytes;
using test_support::TempDir;
using test_support::WaitUntil;
using test_support::WriteBytes;

constexpr int kRunMs = 90000; // the longest any run here may take

std::string Program() {
    std::string exe = std::string(FRAGMO_DIST_DIR) + "\\FragmoXL.com";
    std::replace(exe.begin(), exe.end(), '/', '\\');
    return exe;
}

// The console that Ctrl+C is pressed on.
std::string Host() {
    std::string exe = FRAGMO_CONSOLE_HOST;
    std::replace(exe.begin(), exe.end(), '/', '\\');
    return exe;
}

ConsoleResult RunIn(const std::string& folder, const std::vector<std::string>& arguments) {
    return console_test::RunConsole(Program(), folder, arguments, kRunMs);
}

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

bool Has(const std::string& text, const std::string& piece) {
    return text.find(piece) != std::string::npos;
}

std::vector<std::string> Sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
}

// The names a split of name into parts writes: the parts, the restorer, the checksum and the two joiners.
std::vector<std::string> SplitNames(const std::string& name, int parts) {
    std::vector<std::string> names = {"Restaurador de " + name + ".exe", name + ".sha256", "Unir " + name + ".cmd",
                                      "unir " + name + ".sh"};
    for (int n = 0; n < parts; ++n)
        names.push_back(name + "." + std::to_string(n));
    return Sorted(names);
}

int64_t SizeOf(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(winui::SystemPath(path).c_str(), GetFileExInfoStandard, &data))
        return -1;
    return static_cast<int64_t>((static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow);
}

// A file of size bytes that costs nothing on disk: zeros but for a mark at its start.
void MakeSparse(const std::string& path, int64_t size) {
    HANDLE file = CreateFileW(winui::SystemPath(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << path;
    DWORD written = 0;
    WriteFile(file, "mark", 4, &written, nullptr);
    LARGE_INTEGER end;
    end.QuadPart = size;
    SetFilePointerEx(file, end, nullptr, FILE_BEGIN);
    SetEndOfFile(file);
    CloseHandle(file);
}

void ExpectPartsAreSlices(const std::string& folder, const std::string& name, const std::vector<char>& bytes,
                          size_t partSize) {
    size_t parts = (bytes.size() + partSize - 1) / partSize;
    for (size_t n = 0; n < parts; ++n) {
        std::vector<char> part = ReadBytes(folder + "\\" + name + "." + std::to_string(n));
        size_t at = n * partSize;
        std::vector<char> slice(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                                bytes.begin() + static_cast<std::ptrdiff_t>(std::min(bytes.size(), at + partSize)));
        EXPECT_TRUE(part == slice) << "part " << n;
    }
}

// A split through pipes: the lines a script reads, UTF-8 with CR LF, no progress figure on a stream that is no
// console; then the join of those parts elsewhere, proven identical by the checksum beside them.
TEST(ConsoleProgram, SplitsAndJoinsWithTheirLinesOnPipes) {
    TempDir work;
    CreateDirectoryW(winui::SystemPath(work / "partes").c_str(), nullptr);
    CreateDirectoryW(winui::SystemPath(work / "unido").c_str(), nullptr);
    const std::vector<char> bytes = Pattern(2500000, 7);
    WriteBytes(work / "copia.zip", bytes);

    ConsoleResult split = RunIn(work.path(), {"/partir", "copia.zip", "/TAMAÑO:1Mg", "-destino:partes"});
    ASSERT_TRUE(split.ended);
    EXPECT_EQ(split.code, 0u) << split.out << split.err;
    const std::string source = work / "copia.zip";
    EXPECT_TRUE(Has(split.out, "Partiendo \"" + source + "\" en \"" + work.folder() + "partes\\\"...\r\n"))
        << split.out;
    EXPECT_TRUE(Has(split.out, "Partido \"" + source + "\": 3 partes y su restaurador")) << split.out;
    EXPECT_FALSE(Has(split.err, "%")) << "a progress figure on a pipe: " << split.err;
    EXPECT_EQ(Sorted(test_support::FolderNames(work / "partes")), SplitNames("copia.zip", 3));
    ExpectPartsAreSlices(work / "partes", "copia.zip", bytes, 1048576);

    ConsoleResult join = RunIn(work.path(), {"/unir", "partes\\copia.zip.1", "/destino:unido"});
    ASSERT_TRUE(join.ended);
    EXPECT_EQ(join.code, 0u) << join.out << join.err;
    EXPECT_TRUE(Has(join.out, "La suma SHA-256 de \"copia.zip.sha256\"")) << join.out;
    EXPECT_TRUE(Has(join.out, "Se ha comprobado que es idéntico al original.")) << join.out;
    EXPECT_TRUE(ReadBytes(work / "unido\\copia.zip") == bytes);
    EXPECT_EQ(test_support::FolderNames(work / "unido"), std::vector<std::string>{"copia.zip"});
}

// A name no ANSI code page spells, beside its sources by default: split, joined, and named exactly in the lines.
TEST(ConsoleProgram, ANameInAnyScriptIsSplitAndJoinedUnderThatName) {
    TempDir work;
    const std::string name = "año видео 日本 😀.bin";
    const std::vector<char> bytes = Pattern(300001, 3);
    WriteBytes(work / name, bytes);
    ConsoleResult split = RunIn(work.path(), {"/partir", work / name, "/tamaño:100000"});
    ASSERT_TRUE(split.ended);
    EXPECT_EQ(split.code, 0u) << split.out << split.err;
    EXPECT_TRUE(Has(split.out, "Partido \"" + (work / name) + "\": 4 partes")) << split.out;
    ExpectPartsAreSlices(work.path(), name, bytes, 100000);

    TempDir elsewhere;
    ConsoleResult join = RunIn(work.path(), {"/unir", work / (name + ".sha256"), "/destino:" + elsewhere.path()});
    ASSERT_TRUE(join.ended);
    EXPECT_EQ(join.code, 0u) << join.out << join.err;
    EXPECT_TRUE(Has(join.out, elsewhere / name)) << join.out;
    EXPECT_TRUE(ReadBytes(elsewhere / name) == bytes);
}

struct WrongCase {
    const char* what;
    std::vector<std::string> arguments; // run in a folder holding "a.bin" and "b.bin"
    DWORD code;
    std::string said; // a piece of the error stream
};

// Each way a script can get the command line wrong: exit code 2 and the reason, and nothing in the folder changes.
TEST(ConsoleProgram, AWrongCommandLineSaysWhyAndTouchesNothing) {
    const std::vector<WrongCase> cases = {
        {"a size below a byte", {"/partir", "a.bin", "/tamaño:0"}, 2, "al menos 1 byte"},
        {"a size past 4 GiB", {"/partir", "a.bin", "/tamaño:5Gb"}, 2, "no puede pasar de 4.294.967.295 bytes"},
        {"a size that is no number", {"/partir", "a.bin", "/tamaño:mucho"}, 2, "Inserte un número correcto"},
        {"no size", {"/partir", "a.bin", "b.bin"}, 2, "Falta el tamaño"},
        {"a switch that does not exist", {"/partir", "a.bin", "/tamaño:1", "/rapido"}, 2, "\"/rapido\" no existe"},
        {"a destination that does not exist",
         {"/partir", "a.bin", "/tamaño:1Kb", "/destino:no hay"},
         2,
         "La carpeta de destino \"no hay\" no existe"},
        {"a destination that is a file", {"/partir", "a.bin", "/tamaño:1Kb", "/destino:b.bin"}, 2, "no es una carpeta"},
        {"a join into a destination that does not exist",
         {"/unir", "a.bin", "/destino:no hay"},
         2,
         "No se ha unido nada"},
        {"a join with two files", {"/unir", "a.bin", "b.bin"}, 2, "lleva un archivo"},
    };
    for (const WrongCase& row : cases) {
        SCOPED_TRACE(row.what);
        TempDir work;
        WriteBytes(work / "a.bin", Pattern(5000, 1));
        WriteBytes(work / "b.bin", Pattern(5000, 2));
        ConsoleResult result = RunIn(work.path(), row.arguments);
        ASSERT_TRUE(result.ended);
        EXPECT_EQ(result.code, row.code) << result.err;
        EXPECT_TRUE(Has(result.err, row.said)) << result.err;
        EXPECT_EQ(Sorted(work.Names()), Sorted({"a.bin", "b.bin"}));
    }
    ConsoleResult usage = RunIn(".", {"/?"});
    EXPECT_EQ(usage.code, 0u);
    EXPECT_TRUE(Has(usage.out, "Códigos de salida:")) << usage.out;
}

// A missing file among good ones: the good ones are split, the missing one is named, and the code says so.
TEST(ConsoleProgram, AMissingFileIsNamedAndTheOthersAreSplit) {
    TempDir work;
    WriteBytes(work / "a.bin", Pattern(3000, 1));
    WriteBytes(work / "c.bin", Pattern(3000, 3));
    ConsoleResult result = RunIn(work.path(), {"/partir", "a.bin", "falta.bin", "c.bin", "/tamaño:1Kb"});
    ASSERT_TRUE(result.ended);
    EXPECT_EQ(result.code, 1u) << result.out << result.err;
    const std::string said = Quoted(work / "falta.bin") + ": el programa no puede acceder al archivo";
    EXPECT_TRUE(Has(result.err, said)) << result.err;
    for (const char* name : {"a.bin", "c.bin"})
        EXPECT_TRUE(Exists(work / (std::string(name) + ".2"))) << name;
    EXPECT_FALSE(Exists(work / "falta.bin.0"));
}

// A part of the split already there: the file is refused before anything of it is written, that part is left
// as it was, and the next file is still split.
TEST(ConsoleProgram, AnExistingPartRefusesItsFileAndIsLeftAlone) {
    TempDir work;
    WriteBytes(work / "a.bin", Pattern(5000, 1));
    WriteBytes(work / "b.bin", Pattern(5000, 2));
    const std::vector<char> mine = Pattern(17, 9);
    WriteBytes(work / "a.bin.3", mine);
    ConsoleResult result = RunIn(work.path(), {"/partir", "a.bin", "b.bin", "/tamaño:1000"});
    ASSERT_TRUE(result.ended);
    EXPECT_EQ(result.code, 1u) << result.out << result.err;
    EXPECT_TRUE(Has(result.err, "ya existe un archivo \"" + (work / "a.bin.3") + "\"")) << result.err;
    EXPECT_TRUE(ReadBytes(work / "a.bin.3") == mine);
    EXPECT_FALSE(Exists(work / "a.bin.0"));
    EXPECT_FALSE(Exists(work / "Restaurador de a.bin.exe"));
    EXPECT_TRUE(Exists(work / "b.bin.4"));
    EXPECT_TRUE(Has(result.out, "Partido \"" + (work / "b.bin") + "\": 5 partes")) << result.out;
}

// The joins that cannot end well: a damaged part, a file of that name already there, a missing part. Each is
// said in the window's words, the code is 1 and nothing is left in the destination but what was there.
TEST(ConsoleProgram, AJoinThatFailsSaysWhyAndLeavesNothing) {
    TempDir work;
    const std::vector<char> bytes = Pattern(250000, 5);
    WriteBytes(work / "datos.bin", bytes);
    ASSERT_EQ(RunIn(work.path(), {"/partir", "datos.bin", "/tamaño:60000"}).code, 0u);
    TempDir target;

    std::vector<char> part = ReadBytes(work / "datos.bin.2");
    part[1234] ^= 0x20;
    WriteBytes(work / "datos.bin.2", part);
    ConsoleResult damaged = RunIn(work.path(), {"/unir", "datos.bin.0", "/destino:" + target.path()});
    EXPECT_EQ(damaged.code, 1u) << damaged.out << damaged.err;
    EXPECT_TRUE(Has(damaged.err, "alguna de las partes de \"datos.bin\" está dañada")) << damaged.err;
    EXPECT_TRUE(target.Names().empty());

    ConsoleResult exists = RunIn(work.path(), {"/unir", "datos.bin.sha256"});
    EXPECT_EQ(exists.code, 1u) << exists.out << exists.err;
    EXPECT_TRUE(Has(exists.err, "Ya existe un archivo \"" + (work / "datos.bin") + "\": no se ha tocado"))
        << exists.err;
    EXPECT_TRUE(ReadBytes(work / "datos.bin") == bytes);

    DeleteFileW(winui::SystemPath(work / "datos.bin.3").c_str());
    ConsoleResult missing = RunIn(work.path(), {"/unir", "datos.bin.0", "/destino:" + target.path()});
    EXPECT_EQ(missing.code, 1u) << missing.out << missing.err;
    EXPECT_TRUE(Has(missing.err, "Falta la parte \"datos.bin.3\"")) << missing.err;
    EXPECT_TRUE(target.Names().empty());
}

// A join with no checksum and no restorer beside the parts is done, says it could not be proven, and ends with 0.
TEST(ConsoleProgram, AJoinThatCannotBeProvenIsDoneAndSaysSo) {
    TempDir work;
    const std::vector<char> bytes = Pattern(25000, 4);
    for (int n = 0; n < 3; ++n)
        WriteBytes(work / ("x.bin.00" + std::to_string(n + 1)),
                   std::vector<char>(bytes.begin() + n * 10000, bytes.begin() + std::min(25000, (n + 1) * 10000)));
    TempDir target;
    ConsoleResult join = RunIn(work.path(), {"/unir", "x.bin.002", "/destino:" + target.path()});
    EXPECT_EQ(join.code, 0u) << join.out << join.err;
    EXPECT_TRUE(Has(join.out, "no se ha podido comprobar que sea idéntico")) << join.out;
    EXPECT_TRUE(ReadBytes(target / "x.bin") == bytes);
}

// Ctrl+C while a part is being written: the run stops inside it, the part is removed, no restorer is written,
// and the code is 3. The same inside a join leaves nothing at all.
TEST(ConsoleProgram, CtrlCInsideAPartStopsAndLeavesWhatTheStopButtonLeaves) {
    constexpr int64_t kPart = 64 << 20;
    TempDir work;
    MakeSparse(work / "grande.bin", kPart + kPart / 2);
    {
        ConsoleProcess split(Program(), work.path(), {"/partir", "grande.bin", "/tamaño:64Mg"}, Host());
        ASSERT_TRUE(split.Started()) << split.StartError();
        // Sent once the first part has begun and is far from done.
        int64_t seen = 0;
        ASSERT_TRUE(WaitUntil(
            [&] {
                seen = SizeOf(work / "grande.bin.0");
                return seen > 0 || !split.Running();
            },
            kRunMs));
        ASSERT_TRUE(split.Running()) << "the split ended before it could be stopped: " << split.Finish(0).code;
        ASSERT_LT(seen, kPart / 2) << "the first part was nearly whole before the stop was sent";
        ASSERT_TRUE(split.Stop()) << GetLastError();
        ConsoleResult result = split.Finish(kRunMs);
        ASSERT_TRUE(result.ended);
        EXPECT_EQ(result.code, 3u) << result.out << result.err;
        EXPECT_TRUE(Has(result.err, "Detenido \"" + (work / "grande.bin") + "\"")) << result.err;
    }
    EXPECT_EQ(work.Names(), std::vector<std::string>{"grande.bin"}) << "only whole parts may stay, and none was whole";

    // A set to join, made by hand: two parts and nothing beside them.
    MakeSparse(work / "set.bin.0", kPart);
    MakeSparse(work / "set.bin.1", kPart);
    TempDir target;
    ConsoleProcess join(Program(), work.path(), {"/unir", "set.bin.0", "/destino:" + target.path()}, Host());
    ASSERT_TRUE(join.Started());
    ASSERT_TRUE(WaitUntil([&] { return !target.Names().empty() || !join.Running(); }, kRunMs));
    ASSERT_TRUE(join.Running()) << "the join ended before it could be stopped";
    ASSERT_TRUE(join.Stop());
    ConsoleResult result = join.Finish(kRunMs);
    ASSERT_TRUE(result.ended);
    EXPECT_EQ(result.code, 3u) << result.out << result.err;
    EXPECT_TRUE(Has(result.err, "Se ha detenido la unión")) << result.err;
    EXPECT_TRUE(target.Names().empty());
}

} // namespace
