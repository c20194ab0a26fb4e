// What an entry writes beside its parts, file by file: the names checked before the first part (counted in the
// UTF-16 units the file system counts), and a part whose close fails, which must still be removed.
#include <gtest/gtest.h>

#include "ui_test_support.h"
#include "splitter/Thread/EntryNames.h"
#include "splitter/Thread/PartFile.h"

#include <optional>
#include <string>
#include <vector>

namespace {

using test_support::Exists;
using test_support::TempDir;

std::string Repeat(const std::string& piece, size_t times) {
    std::string text;
    for (size_t i = 0; i < times; ++i)
        text += piece;
    return text;
}

TEST(EntryNames, AreTheLastPartTheRestorerAndTheFilesBesideThem) {
    EXPECT_EQ(EntryFileNames("a.avi", 12),
              (std::vector<std::string>{"a.avi.11", "Restaurador de a.avi.exe", "a.avi.sha256", "Unir a.avi.cmd",
                                        "unir a.avi.sh"}));
    EXPECT_EQ(EntryFileNames("a.avi", 0), (std::vector<std::string>{"Restaurador de a.avi.exe", "a.avi.sha256",
                                                                    "Unir a.avi.cmd", "unir a.avi.sh"}));
}

TEST(EntryNames, ANameThatCannotBeWrittenRefusesTheEntry) {
    const std::string root = "C:\\";
    const std::string deep = "C:\\" + std::string(230, 'c') + "\\"; // 234 units
    const std::string sun = "\xE6\x97\xA5";                         // U+65E5: 3 bytes, 1 unit
    const std::string eAcute = "\xC3\xA9";                          // U+00E9: 2 bytes, 1 unit
    const std::string smile = "\xF0\x9F\x98\x80";                   // U+1F600: 4 bytes, 2 units
    struct Case {
        const char* title;
        std::string folder, fileName;
        long long parts;
        std::optional<NameRefusal> expected;
    };
    const std::vector<Case> cases = {
        {"a short name", "C:\\datos\\", "a.avi", 3, std::nullopt},
        {"the restorer's name at 255 units", root, std::string(236, 'x'), 3, std::nullopt},
        {"the restorer's name at 256 units", root, std::string(237, 'x'), 3,
         NameRefusal{NameProblem::NameTooLong, "Restaurador de " + std::string(237, 'x') + ".exe"}},
        {"the longest name a file may have: its parts' names are longer", root, std::string(255, 'x'), 3,
         NameRefusal{NameProblem::NameTooLong, std::string(255, 'x') + ".2"}},
        {"the restorer's path at the limit", root + std::string(231, 'p') + "\\", "a.avi", 3, std::nullopt},
        {"the restorer's path past the limit", root + std::string(232, 'p') + "\\", "a.avi", 3,
         NameRefusal{NameProblem::PathTooLong, root + std::string(232, 'p') + "\\Restaurador de a.avi.exe"}},
        {"a deep folder", deep, std::string(20, 'n'), 1,
         NameRefusal{NameProblem::PathTooLong, deep + "Restaurador de " + std::string(20, 'n') + ".exe"}},
        {"letters outside ASCII count as one unit each, not as their bytes", root, Repeat(sun, 118), 3, std::nullopt},
        {"letters beyond the first plane count as two units", root, Repeat(smile, 118), 3, std::nullopt},
        {"one more of them passes 255 units", root, Repeat(smile, 119), 3,
         NameRefusal{NameProblem::NameTooLong, "Restaurador de " + Repeat(smile, 119) + ".exe"}},
        {"a name of 540 bytes passes the restorer's name field", root, Repeat(sun, 180), 3,
         NameRefusal{NameProblem::RestorerFields, Repeat(sun, 180)}},
        {"a name whose title passes the restorer's title field by one byte", root, Repeat(eAcute, 249), 3,
         NameRefusal{NameProblem::RestorerFields, Repeat(eAcute, 249)}},
        {"a title that fits, with a restorer's name too long", root, Repeat(eAcute, 248), 3,
         NameRefusal{NameProblem::NameTooLong, "Restaurador de " + Repeat(eAcute, 248) + ".exe"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        std::optional<NameRefusal> refusal = CheckEntryNames(c.folder, c.fileName, c.parts);
        ASSERT_EQ(refusal.has_value(), c.expected.has_value());
        if (refusal) {
            EXPECT_EQ(refusal->problem, c.expected->problem);
            EXPECT_EQ(refusal->name, c.expected->name);
        }
    }
}

TEST(PartFile, OnlyACompletedPartStays) {
    TempDir folder;
    const std::string completed = folder / "a.0", abandoned = folder / "a.1", badClose = folder / "a.2";
    {
        PartFile part(completed);
        ASSERT_TRUE(part.IsOpen());
        EXPECT_TRUE(part.Complete());
        EXPECT_TRUE(part.Discard());
    }
    EXPECT_TRUE(Exists(completed));
    {
        PartFile part(abandoned);
        ASSERT_TRUE(part.IsOpen());
    }
    EXPECT_FALSE(Exists(abandoned)) << "a part never completed is removed";
    {
        PartFile part(badClose);
        ASSERT_TRUE(part.IsOpen());
        // The system refuses the close: the handle is given up all the same, and the file is still ours.
        ASSERT_TRUE(CloseHandle(part.Get()));
        EXPECT_FALSE(part.Complete());
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
        EXPECT_TRUE(Exists(badClose));
        EXPECT_TRUE(part.Discard());
        EXPECT_FALSE(Exists(badClose)) << "a part whose close failed stayed on disk";
    }
}

} // namespace
