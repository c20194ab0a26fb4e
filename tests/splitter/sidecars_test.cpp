// The checksum line and the two joiners written beside the parts: their texts for hostile names, what the worker
// writes through them (held against the system's own SHA-256), and a file that cannot be written.
#include <gtest/gtest.h>

#include "folder_names.h"
#include "split_fixture.h"
#include "splitter/Partir/RunFailureText.h"
#include "splitter/Thread/HashThread.h"
#include "splitter/Thread/Sidecars.h"

#include <bcrypt.h>

#include <algorithm>
#include <string_view>

namespace {

using split_test::SplitFixture;
using test_support::Exists;
using test_support::Pattern;
using test_support::ReadBytes;
using test_support::TempDir;
using test_support::WriteBytes;

std::string Utf8(std::u8string_view text) {
    return std::string(text.begin(), text.end());
}

// The names the scripts must take as data whatever the shells and cmd make of their characters.
std::vector<std::string> HostileNames() {
    return {
        "50% off.zip",
        "a&b (1).txt",
        "it's $HOME.txt",
        "-rf.bin",
        Utf8(u8"año 😀.bin"),
        "%PATH%.bin",
        "!x! ^caret^ `date` $(id) ;|<>.txt",
        "%i %%i %~dp0 %1.bin",
        "@NAME@ a+b,c;d=e.bin",
    };
}

// The system's own SHA-256 (CNG), as the reference for the worker's.
Sha256Digest SystemSha256(const std::vector<char>& bytes) {
    Sha256Digest digest{};
    BCRYPT_ALG_HANDLE algorithm = nullptr;
    BCRYPT_HASH_HANDLE hash = nullptr;
    EXPECT_EQ(BCryptOpenAlgorithmProvider(&algorithm, BCRYPT_SHA256_ALGORITHM, nullptr, 0), 0);
    EXPECT_EQ(BCryptCreateHash(algorithm, &hash, nullptr, 0, nullptr, 0, 0), 0);
    EXPECT_EQ(BCryptHashData(hash, reinterpret_cast<PUCHAR>(const_cast<char*>(bytes.data())),
                             static_cast<ULONG>(bytes.size()), 0),
              0);
    EXPECT_EQ(BCryptFinishHash(hash, digest.bytes, sizeof digest.bytes, 0), 0);
    BCryptDestroyHash(hash);
    BCryptCloseAlgorithmProvider(algorithm, 0);
    return digest;
}

std::string FileText(const std::string& path) {
    std::vector<char> bytes = ReadBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

TEST(Sidecars, TheChecksumLineAndTheNamesAreTheToolsFormats) {
    Sha256 sha;
    sha.Update("abc", 3);
    const Sha256Digest digest = sha.Final();
    EXPECT_EQ(HexDigest(digest), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    const std::string name = Utf8(u8"año 😀.bin");
    EXPECT_EQ(ChecksumLine(digest, name),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad  " + name + "\n");
    EXPECT_EQ(ChecksumFileName("x.zip"), "x.zip.sha256");
    EXPECT_EQ(CmdJoinerName("x.zip"), "Unir x.zip.cmd");
    EXPECT_EQ(ShJoinerName("x.zip"), "unir x.zip.sh");
    EXPECT_EQ(CmdQuoted("50% off.zip"), "\"50%% off.zip\"");
    EXPECT_EQ(CmdQuoted("%PATH%.bin"), "\"%%PATH%%.bin\"");
    EXPECT_EQ(ShQuoted("it's $HOME.txt"), "'it'\\''s $HOME.txt'");
}

// CRLF, UTF-8 without a byte-order mark, code page 65001, no delayed expansion, no wildcard, short lines whatever
// the count, and every name inside double quotes with its percent signs doubled.
TEST(Sidecars, TheBatchFileHoldsEachNameOnlyAsQuotedData) {
    for (const std::string& name : HostileNames()) {
        for (int parts : {0, 1, 2, 10000}) {
            SCOPED_TRACE(name + ", " + std::to_string(parts) + " parts");
            const std::string text = CmdJoiner(JoinedFile{name, parts, parts * 1000ll, Sha256Digest{}});
            ASSERT_FALSE(text.empty());
            EXPECT_NE(static_cast<unsigned char>(text[0]), 0xEF) << "no byte-order mark";
            EXPECT_EQ(text.rfind("@echo off\r\n", 0), 0u);
            for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1))
                ASSERT_TRUE(at > 0 && text[at - 1] == '\r') << "a line ends without CR at " << at;
            EXPECT_NE(text.find("chcp 65001"), std::string::npos);
            EXPECT_NE(text.find("DisableDelayedExpansion"), std::string::npos);
            EXPECT_EQ(text.find("EnableDelayedExpansion"), std::string::npos);
            EXPECT_EQ(text.find("||"), std::string::npos) << "wine's cmd runs what follows || even after a success";
            const std::string quoted = CmdQuoted(name);
            const std::string escaped = quoted.substr(1, quoted.size() - 2);
            size_t uses = 0;
            for (const std::string& line : Lines(text)) {
                EXPECT_LT(line.size(), 2100u) << line;
                size_t quotes = 0;
                std::string outside;
                for (char ch : line) {
                    if (ch == '"')
                        ++quotes;
                    else if (quotes % 2 == 0)
                        outside += ch;
                }
                EXPECT_EQ(quotes % 2, 0u) << line;
                EXPECT_EQ(outside.find('*'), std::string::npos) << "a wildcard: " << line;
                EXPECT_EQ(outside.find('?'), std::string::npos) << "a wildcard: " << line;
                EXPECT_EQ(outside.find(escaped), std::string::npos) << "the name outside quotes: " << line;
                for (size_t at = line.find(escaped); at != std::string::npos; at = line.find(escaped, at + 1)) {
                    ++uses;
                    EXPECT_EQ(line[at - 1], '"') << line;
                    // Then the closing quote, or a part's number: 0, or a variable (%1, %p3%, %failed%).
                    const size_t close = line.find('"', at + escaped.size());
                    ASSERT_NE(close, std::string::npos) << line;
                    const std::string number = line.substr(at + escaped.size(), close - at - escaped.size());
                    EXPECT_TRUE(number.empty() || number == ".0" || number == ".%1" || number == ".%failed%" ||
                                (number.size() >= 5 && number.rfind(".%p", 0) == 0 && number.back() == '%' &&
                                 number.find_first_not_of("0123456789", 3) == number.size() - 1))
                        << line;
                }
            }
            EXPECT_GE(uses, 4u);
            if (name.find('%') != std::string::npos) {
                EXPECT_EQ(text.find(std::string(1, '"').append(name).append(1, '"')), std::string::npos)
                    << "a percent sign not doubled";
            }
        }
        // The parts are counted by a loop, so any count makes a script at most a group's subroutine longer than
        // two parts do.
        const size_t two = CmdJoiner(JoinedFile{name, 2, 10000, Sha256Digest{}}).size();
        for (int parts : {10000, 2147483647}) {
            const size_t many = CmdJoiner(JoinedFile{name, parts, 10000, Sha256Digest{}}).size();
            EXPECT_LE(many - two, 2500u) << name << ", " << parts << " parts";
        }
    }
}

TEST(Sidecars, TheShellScriptNamesTheFileOnceAsOneSingleQuotedWord) {
    for (const std::string& name : HostileNames()) {
        SCOPED_TRACE(name);
        Sha256 sha;
        sha.Update("x", 1);
        const JoinedFile file{name, 3, 3000, sha.Final()};
        const std::string text = ShJoiner(file);
        EXPECT_EQ(text.rfind("#!/bin/sh\n", 0), 0u);
        EXPECT_EQ(text.find('\r'), std::string::npos);
        EXPECT_NE(text.find("\nname=" + ShQuoted(name) + "\n"), std::string::npos);
        EXPECT_NE(text.find("\nparts=3\nsize=3000\nsha256=" + HexDigest(file.sha256) + "\n"), std::string::npos);
        // Everywhere else it is "$name", expanded as data.
        size_t uses = 0;
        for (size_t at = text.find(ShQuoted(name)); at != std::string::npos; at = text.find(ShQuoted(name), at + 1))
            ++uses;
        EXPECT_EQ(uses, 1u);
        for (const std::string& line : Lines(text))
            EXPECT_LT(line.size(), 300u + ShQuoted(name).size());
        EXPECT_EQ(ShJoiner(JoinedFile{name, 10000, 3000, file.sha256}).size(), text.size() + 4);
    }
}

// The worker hands the blocks to the hash thread while it reads the next ones; the digest is the file's, across
// parts that do not end on a block and files that take several blocks, and an empty file's.
TEST(Sidecars, TheWorkerWritesTheFilesWithTheSystemsSha256) {
    struct Case {
        std::string name;
        size_t size;
        double partSize;
        int parts;
    };
    const Case cases[] = {
        {"a&b (1).txt", 3000, 1000, 3},
        {"50% off.zip", 0, 1000, 0},
        {"it's $HOME.txt", 5 * 1024 * 1024 + 3, 2 * 1024 * 1024 + 1, 3},
        {"-rf.bin", 999, 4096, 1},
    };
    TempDir source, out;
    SplitFixture fx;
    std::vector<std::vector<char>> contents;
    for (size_t i = 0; i < std::size(cases); ++i) {
        contents.push_back(Pattern(cases[i].size, static_cast<unsigned>(i + 3)));
        WriteBytes(source / cases[i].name, contents.back());
        fx.AddEntry(source / cases[i].name, cases[i].partSize);
        fx.prompts.folders.push_back(out.path());
    }
    SplitWorkerOptions options = fx.Options();
    options.writeSidecars = {}; // the real files
    ASSERT_TRUE(fx.Run(std::move(options)));
    ASSERT_EQ(fx.report.end, SplitEnd::Completed);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        const Sha256Digest digest = SystemSha256(contents[i]);
        EXPECT_EQ(fx.Restorers().at(i).check.size, static_cast<int64_t>(c.size));
        EXPECT_EQ(HexDigest(fx.Restorers().at(i).check.sha256), HexDigest(digest));
        EXPECT_EQ(FileText(out / ChecksumFileName(c.name)), ChecksumLine(digest, c.name));
        const JoinedFile file{c.name, c.parts, static_cast<int64_t>(c.size), digest};
        EXPECT_EQ(FileText(out / CmdJoinerName(c.name)), CmdJoiner(file));
        EXPECT_EQ(FileText(out / ShJoinerName(c.name)), ShJoiner(file));
    }
}

// A file of the user's under a sidecar's name refuses its entry before the first part, naming the file, and the
// run goes on with the next entry; the file stays byte for byte as it was. A folder of that name is refused alike.
TEST(Sidecars, AFileAlreadyUnderASidecarsNameRefusesItsEntryBeforeItsFirstPart) {
    const std::string name = "datos.bin";
    const std::vector<char> mine = Pattern(777, 21);
    struct Case {
        std::string taken;
        bool folder;
    };
    const Case cases[] = {
        {ChecksumFileName(name), false},
        {CmdJoinerName(name), false},
        {ShJoinerName(name), false},
        {CmdJoinerName(name), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.taken + (c.folder ? " (a folder)" : ""));
        TempDir source, out;
        WriteBytes(source / name, Pattern(2500, 9));
        WriteBytes(source / "luego.bin", Pattern(1500, 8));
        if (c.folder)
            ASSERT_TRUE(CreateDirectoryA((out / c.taken).c_str(), nullptr));
        else
            WriteBytes(out / c.taken, mine);
        SplitFixture fx;
        fx.AddEntry(source / name, 1000);
        fx.AddEntry(source / "luego.bin", 1000);
        fx.prompts.folders = {out.path(), out.path()};
        SplitWorkerOptions options = fx.Options();
        options.writeSidecars = {};
        ASSERT_TRUE(fx.Run(std::move(options)));
        ASSERT_EQ(fx.report.end, SplitEnd::Completed);
        ASSERT_EQ(fx.report.entries.size(), 2u);
        const EntryReport& refused = fx.report.entries[0];
        EXPECT_EQ(refused.outcome, EntryOutcome::SkippedRefused);
        EXPECT_EQ(refused.refusal.problem, NameProblem::Exists);
        EXPECT_EQ(refused.refusal.name, out / c.taken);
        EXPECT_EQ(refused.error, static_cast<DWORD>(ERROR_FILE_EXISTS));
        EXPECT_EQ(fx.report.entries[1].outcome, EntryOutcome::Split) << "the run goes on";
        // Nothing of the refused entry was written; the next one has all its files.
        std::vector<std::string> expected = {c.taken, "luego.bin.0", "luego.bin.1"};
        for (const std::string& sidecar : SidecarNames("luego.bin"))
            expected.push_back(sidecar);
        std::sort(expected.begin(), expected.end());
        std::vector<std::string> names = test_support::FolderNames(out.path());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, expected);
        ASSERT_EQ(fx.Restorers().size(), 1u);
        EXPECT_EQ(fx.Restorers()[0].fileName, "luego.bin");
        if (!c.folder) {
            EXPECT_TRUE(ReadBytes(out / c.taken) == mine) << "the user's file was changed";
        }
        const std::string text = RunFailureText(fx.report);
        std::string told = std::string(1, '"').append(source / name);
        told.append("\": ya existe el archivo \"").append(out / c.taken).append("\" y no se ha partido (");
        EXPECT_NE(text.find(told), std::string::npos) << text;
    }
}

// A batch split into the sources' own folder whose later entry bears an earlier entry's checksum name: the earlier
// entry is refused, so the later one's source is never written over, and the later one is split whole.
TEST(Sidecars, AnEntryWhoseChecksumNameIsALaterEntrysSourceIsRefused) {
    TempDir folder;
    const std::vector<char> first = Pattern(2500, 31), second = Pattern(1200, 32);
    WriteBytes(folder / "foo", first);
    WriteBytes(folder / "foo.sha256", second);
    SplitFixture fx;
    fx.AddEntry(folder / "foo", 1000);
    fx.AddEntry(folder / "foo.sha256", 1000);
    fx.prompts.folders = {folder.path(), folder.path()};
    SplitWorkerOptions options = fx.Options();
    options.writeSidecars = {};
    ASSERT_TRUE(fx.Run(std::move(options)));
    ASSERT_EQ(fx.report.end, SplitEnd::Completed);
    ASSERT_EQ(fx.report.entries.size(), 2u);
    EXPECT_EQ(fx.report.entries[0].outcome, EntryOutcome::SkippedRefused);
    EXPECT_EQ(fx.report.entries[0].refusal.problem, NameProblem::Exists);
    EXPECT_EQ(fx.report.entries[0].refusal.name, folder / "foo.sha256");
    EXPECT_FALSE(Exists(folder / "foo.0"));
    EXPECT_TRUE(ReadBytes(folder / "foo.sha256") == second) << "a later entry's source was written over";
    EXPECT_TRUE(ReadBytes(folder / "foo") == first);
    EXPECT_EQ(fx.report.entries[1].outcome, EntryOutcome::Split);
    EXPECT_EQ(FileText(folder / "foo.sha256.sha256"), ChecksumLine(SystemSha256(second), "foo.sha256"));
    EXPECT_TRUE(ReadBytes(folder / "foo.sha256.1") == std::vector<char>(second.begin() + 1000, second.end()));
    const std::string text = RunFailureText(fx.report);
    std::string told = std::string(1, '"').append(folder / "foo");
    told.append("\": ya existe el archivo \"").append(folder / "foo.sha256").append("\" y no se ha partido (");
    EXPECT_NE(text.find(told), std::string::npos) << text;
}

// A file that appears under a sidecar's name after the entry was checked, while its parts are written, is never
// written over either: the run ends there like a restorer that cannot be written, naming the file with the reason,
// and the files already written whole stay.
TEST(Sidecars, AFileThatAppearsUnderASidecarsNameMidRunEndsTheRunAndStaysAsItIs) {
    const std::string name = "datos.bin";
    const std::vector<char> mine = Pattern(300, 22);
    TempDir source, out;
    WriteBytes(source / name, Pattern(2500, 9));
    WriteBytes(source / "luego.bin", Pattern(100, 9));
    SplitFixture fx;
    fx.AddEntry(source / name, 1000);
    fx.AddEntry(source / "luego.bin", 1000);
    fx.prompts.folders = {out.path(), out.path()};
    SplitWorkerOptions options = fx.Options();
    options.writeSidecars = {};
    const std::string appearing = out / CmdJoinerName(name);
    options.probe = [&](const SplitProbe& probe) {
        if (probe.point == SplitProbe::Point::PartDone && probe.row == 0 && probe.part == 0)
            WriteBytes(appearing, mine);
    };
    ASSERT_TRUE(fx.Run(std::move(options)));
    EXPECT_EQ(fx.handlerRuns, 1);
    ASSERT_EQ(fx.report.end, SplitEnd::Failed);
    ASSERT_TRUE(fx.report.failure);
    EXPECT_EQ(fx.report.failure->operation, SplitOperation::WriteJoiner);
    EXPECT_EQ(fx.report.failure->path, appearing);
    EXPECT_EQ(fx.report.failure->error, static_cast<DWORD>(ERROR_FILE_EXISTS));
    EXPECT_EQ(fx.report.entries.size(), 1u) << "the later file is not split";
    EXPECT_TRUE(ReadBytes(appearing) == mine) << "the file that appeared was written over";
    EXPECT_TRUE(Exists(out / ChecksumFileName(name)));
    EXPECT_FALSE(Exists(out / ShJoinerName(name)));
    EXPECT_FALSE(Exists(out / "luego.bin.0"));
    const std::string text = RunFailureText(fx.report);
    std::string expected = std::string(1, '"').append(source / name);
    expected.append("\": no se pudo escribir el script que une las partes \"").append(appearing);
    EXPECT_NE(text.find(expected.append("\" (")), std::string::npos) << text;
}

// On a disk with no room left the file cut short is removed: nothing half-written stays under a sidecar's name.
TEST(Sidecars, OnAFullDiskNoFileIsLeftHalfWritten) {
    const std::string disk = test_support::DriveFolder("FRAGMO_SIDECAR_DISK");
    if (disk.empty())
        GTEST_SKIP() << "FRAGMO_SIDECAR_DISK is not set (ctest mounts it)";
    const std::string folder = disk + "\\lleno";
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
    // Filled to the last byte: a big block, then smaller ones until none fits.
    const std::vector<char> chunk(64 * 1024, 'x');
    int n = 0;
    for (size_t size = chunk.size(); size > 0; size /= 2) {
        for (;;) {
            HANDLE file = CreateFileA((folder + "\\relleno" + std::to_string(n++)).c_str(), GENERIC_WRITE, 0, nullptr,
                                      CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
            if (file == INVALID_HANDLE_VALUE)
                break;
            DWORD written = 0;
            bool ok = WriteFile(file, chunk.data(), static_cast<DWORD>(size), &written, nullptr) && written == size;
            CloseHandle(file);
            if (!ok)
                break;
        }
    }
    const std::vector<std::string> before = test_support::FolderNames(folder);
    Sha256 sha;
    std::optional<SplitFailure> failure = WriteSidecars(folder + "\\", "datos.bin", 3, FileCheck{3000, 1, sha.Final()});
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->operation, SplitOperation::WriteChecksum);
    EXPECT_EQ(failure->path, folder + "\\datos.bin.sha256");
    EXPECT_EQ(test_support::FolderNames(folder), before) << "something was left on the full disk";
    test_support::RemoveTree(folder);
}

// Blocks handed over from two buffers in turn give the digest of the whole; a thread ended mid-way ends cleanly.
TEST(Sidecars, TheHashThreadTakesBlocksInTurnAndEndsCleanly) {
    const std::vector<char> data = Pattern(3 * 1024 * 1024 + 17, 4);
    Sha256 direct;
    direct.Update(data.data(), data.size());
    const std::string expected = HexDigest(direct.Final());
    std::vector<char> buffers[2] = {std::vector<char>(100000), std::vector<char>(100000)};
    HashThread hasher;
    for (int round = 0; round < 2; ++round) {
        size_t at = 0;
        int next = 0;
        while (at < data.size()) {
            const size_t size =
                std::min<size_t>(buffers[0].size() - static_cast<size_t>(round) * 333, data.size() - at);
            std::copy(data.begin() + static_cast<ptrdiff_t>(at), data.begin() + static_cast<ptrdiff_t>(at + size),
                      buffers[next].begin());
            hasher.Hand(buffers[next].data(), size);
            next ^= 1;
            at += size;
        }
        EXPECT_EQ(HexDigest(hasher.Finish()), expected) << "round " << round;
    }
    HashThread abandoned;
    abandoned.Hand(data.data(), data.size()); // destroyed while it may still be hashing
}

} // namespace
