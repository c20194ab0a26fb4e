// The wide paths the file calls are given: short ones as they are, long ones in the long form, shares as shares,
// and device paths and paths already in the long form never taken for a share.
#include <gtest/gtest.h>

#include "winui/Utf8.h"

#include <string>

namespace {

TEST(SystemPath, TakesEachKindOfPathToItsLongForm) {
    const std::string deep(300, 'd'); // past the classic limit on its own
    const std::wstring wideDeep(deep.begin(), deep.end());
    const struct {
        const char* title;
        std::string path;
        std::wstring expected;
    } cases[] = {
        {"a short path", "C:\\datos\\a.bin", L"C:\\datos\\a.bin"},
        {"a short share", "\\\\servidor\\datos\\a.bin", L"\\\\servidor\\datos\\a.bin"},
        {"a short device path", "\\\\.\\pipe\\tubo", L"\\\\.\\pipe\\tubo"},
        {"a long path", "C:\\" + deep + "\\a.bin", L"\\\\?\\C:\\" + wideDeep + L"\\a.bin"},
        {"a long path with forward slashes and dots", "C:/" + deep + "/./x/../a.bin",
         L"\\\\?\\C:\\" + wideDeep + L"\\a.bin"},
        {"a long share", "\\\\servidor\\datos\\" + deep + "\\a.bin",
         L"\\\\?\\UNC\\servidor\\datos\\" + wideDeep + L"\\a.bin"},
        {"a long share with forward slashes", "//servidor/datos/" + deep + "/a.bin",
         L"\\\\?\\UNC\\servidor\\datos\\" + wideDeep + L"\\a.bin"},
        // The long form is taken literally by the system, dots and all: it stays as it is.
        {"a long path in the long form", "\\\\?\\C:\\" + deep + "\\x\\..\\a.bin",
         L"\\\\?\\C:\\" + wideDeep + L"\\x\\..\\a.bin"},
        {"a long share in the long form", "\\\\?\\UNC\\servidor\\datos\\" + deep + "\\a.bin",
         L"\\\\?\\UNC\\servidor\\datos\\" + wideDeep + L"\\a.bin"},
        {"a long device path", "\\\\.\\C:\\" + deep + "\\a.bin", L"\\\\.\\C:\\" + wideDeep + L"\\a.bin"},
        // Written with forward slashes, both prefixes are device paths that the system resolves; they keep their
        // own prefix.
        {"the long form with forward slashes", "//?/C:/" + deep + "/x/../a.bin",
         L"\\\\?\\C:\\" + wideDeep + L"\\a.bin"},
        {"a device path with forward slashes", "//./C:/" + deep + "/a.bin", L"\\\\.\\C:\\" + wideDeep + L"\\a.bin"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(winui::SystemPath(c.path), c.expected) << c.title;
}

} // namespace
