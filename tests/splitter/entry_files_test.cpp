// What an entry writes beside its parts, file by file: the names checked before the first part (counted in the
// UTF-16 units the file system counts), and a part whose close fails, which must still be removed.
#include <gtest/gtest.h>

#include "ui_test_support.h"
#include "splitter/Thread/EntryNames.h"
#include "splitter/Thread/PartFile.h"
#include "winui/Utf8.h"

#include <optional>
#include <string>
#include <vector>

namespace {

using test_support::Exists;
using test_support::TempDir;

// Whether the splitter's strings are UTF-8 in this build (or still ANSI).
constexpr bool kUtf8Build = sizeof("ñ") == 3;

// A name in the splitter's own string form, times times.
std::string Repeat(const std::wstring& piece, size_t times) {
    std::wstring wide;
    for (size_t i = 0; i < times; ++i)
        wide += piece;
    if constexpr (kUtf8Build)
        return winui::Narrow(wide);
    const int length =
        WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string form(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), form.data(), length, nullptr, nullptr);
    return form;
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
    // A folder with room for the parts' and the checksum's names of a name of 20 units, not for its restorer's;
    // and one path at that limit.
    const std::string deep = "C:\\" + std::string(kMaxPathUnits - 34, 'c') + "\\";
    const std::string restorerName = "Restaurador de a.avi.exe";
    const size_t room = kMaxPathUnits - root.size() - 1 - restorerName.size();
    const std::wstring eAcute = L"\u00E9";    // 1 unit; 2 bytes in UTF-8
    const std::wstring sun = L"\u65E5";       // 1 unit; 3 bytes in UTF-8
    const std::wstring smile = L"\U0001F600"; // 2 units; 4 bytes in UTF-8
    struct Case {
        const char* title;
        std::string folder, fileName;
        long long parts;
        std::optional<NameRefusal> expected;
    };
    std::vector<Case> cases = {
        {"a short name", "C:\\datos\\", "a.avi", 3, std::nullopt},
        {"the restorer's name at 255 units", root, std::string(236, 'x'), 3, std::nullopt},
        {"the restorer's name at 256 units", root, std::string(237, 'x'), 3,
         NameRefusal{NameProblem::NameTooLong, "Restaurador de " + std::string(237, 'x') + ".exe"}},
        {"the longest name a file may have: its parts' names are longer", root, std::string(255, 'x'), 3,
         NameRefusal{NameProblem::NameTooLong, std::string(255, 'x') + ".2"}},
        {"a name no file may have", root, std::string(256, 'x'), 3,
         NameRefusal{NameProblem::RestorerFields, std::string(256, 'x')}},
        {"no name at all", root, "", 0, NameRefusal{NameProblem::RestorerFields, ""}},
        {"the restorer's path at the limit", root + std::string(room, 'p') + "\\", "a.avi", 3, std::nullopt},
        {"the restorer's path past the limit", root + std::string(room + 1, 'p') + "\\", "a.avi", 3,
         NameRefusal{NameProblem::PathTooLong, root + std::string(room + 1, 'p') + "\\" + restorerName}},
        {"a deep folder", deep, std::string(20, 'n'), 1,
         NameRefusal{NameProblem::PathTooLong, deep + "Restaurador de " + std::string(20, 'n') + ".exe"}},
        {"letters outside ASCII count as one unit each, not as their bytes", root, Repeat(eAcute, 236), 3,
         std::nullopt},
        {"one more of them passes 255 units", root, Repeat(eAcute, 237), 3,
         NameRefusal{NameProblem::NameTooLong, "Restaurador de " + Repeat(eAcute, 237) + ".exe"}},

        // The last part's name grows with the digits of its number, and is checked first.
        {"the last part's name at 255 units", root, std::string(253, 'p'), 10,
         NameRefusal{NameProblem::NameTooLong, "Restaurador de " + std::string(253, 'p') + ".exe"}},
        {"one part more gives it a digit more", root, std::string(253, 'p'), 11,
         NameRefusal{NameProblem::NameTooLong, std::string(253, 'p') + ".10"}},
    };
    if constexpr (kUtf8Build) {
        cases.push_back({"letters of three bytes are one unit", root, Repeat(sun, 236), 3, std::nullopt});
        cases.push_back(
            {"letters beyond the first plane count as two units", root, Repeat(smile, 118), 3, std::nullopt});
        cases.push_back({"one more of them passes 255 units", root, Repeat(smile, 119), 3,
                         NameRefusal{NameProblem::NameTooLong, "Restaurador de " + Repeat(smile, 119) + ".exe"}});
        cases.push_back({"a name of 255 bytes of UTF-8 is 85 units", root, Repeat(sun, 85), 1000, std::nullopt});
        cases.push_back({"a part's name is counted in units: 252 of them and \".99\" fit", root, Repeat(smile, 126),
                         100, NameRefusal{NameProblem::NameTooLong, "Restaurador de " + Repeat(smile, 126) + ".exe"}});
        cases.push_back({"252 units and \".100\" do not", root, Repeat(smile, 126), 101,
                         NameRefusal{NameProblem::NameTooLong, Repeat(smile, 126) + ".100"}});
        cases.push_back({"254 units: already the first part's name passes", root, Repeat(smile, 127), 1,
                         NameRefusal{NameProblem::NameTooLong, Repeat(smile, 127) + ".0"}});
    }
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

// Every path the check lets through fits the file calls in its long form, whose prefix grows a drive's path by 4
// units and a share's by 6: a path that passes is never refused mid-run.
TEST(EntryNames, EveryPathThatPassesFitsItsLongForm) {
    const std::string restorerName = "Restaurador de a.avi.exe";
    for (const std::string root : {"C:\\", "\\\\servidor\\datos\\"}) {
        SCOPED_TRACE(root);
        const size_t room = kMaxPathUnits - root.size() - 1 - restorerName.size();
        for (const size_t folderUnits : {room - 2, room, room + 1, room + 2}) {
            const std::string folder = root + std::string(folderUnits, 'p') + "\\";
            const std::optional<NameRefusal> refusal = CheckEntryNames(folder, "a.avi", 3);
            const size_t longForm = winui::SystemPath(folder + restorerName).size() + 1;
            EXPECT_EQ(refusal.has_value(), folderUnits > room) << folderUnits;
            if (!refusal) {
                EXPECT_LE(longForm, 32767u) << "a path that passed does not fit the long form: " << folderUnits;
            }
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
