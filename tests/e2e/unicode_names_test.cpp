// Files of any name reaching Fragmo XL from outside, as its own process: named on its command line (as Send To
// and "Open with" start it) and typed with real keys into its open dialog. Each name of the table must arrive in
// the file box and the list exactly, with its own size, never as the twin file beside it.
#include <gtest/gtest.h>

#include "program_driver.h"
#include "param_name.h"
#include "unicode_names.h"

namespace {

using namespace e2e_test;
using test_support::Pattern;
using test_support::TempDir;
using test_support::WriteBytes;
using unicode_test::NameCase;

class UnicodeNamesFromOutside : public ProgramTest, public ::testing::WithParamInterface<NameCase> {
protected:
    // Types a part size of 1000 bytes and adds the file in the file box; the status bar then counts parts.
    void AddWithSize(LRESULT rowsAfter) {
        HWND combo = Control(MainControl::ComboBox1);
        ASSERT_TRUE(FocusBox(combo));
        PressKey(VK_END);
        SendKey(VK_SHIFT, false);
        PressKey(VK_HOME);
        SendKey(VK_SHIFT, true);
        for (char digit : std::string("1000"))
            PressKey(static_cast<WORD>(digit));
        ASSERT_TRUE(Await([&] { return ControlText(combo) == "1000"; }, "the typed part size"));
        ASSERT_TRUE(ClickOn(Control(MainControl::AddBtn)));
        ASSERT_TRUE(Await([&] { return ListRows() == rowsAfter; }, "the new row of the list"));
    }
};

TEST_P(UnicodeNamesFromOutside, CommandLineAndTypedNameReachTheListExactly) {
    const NameCase& c = GetParam();
    TempDir source;
    const std::string folder = unicode_test::FolderFor(c, source.path());
    const std::string path = folder + "\\" + c.name;
    // 3,500 bytes make 4 parts of 1,000; the twin's 5,999 would make 6.
    WriteBytes(path, Pattern(3500, 5));
    if (!c.twin.empty())
        WriteBytes(folder + "\\" + c.twin, Pattern(5999, 6));

    ASSERT_NO_FATAL_FAILURE(Start({path}));
    HWND fileBox = Control(MainControl::FileEdt);
    ASSERT_TRUE(Await([&] { return ControlText(fileBox) == path; }, "the file in the file box"))
        << "the file box holds \"" << ControlText(fileBox) << "\"";
    ASSERT_NO_FATAL_FAILURE(AddWithSize(1));
    EXPECT_EQ(ListText(0), path);
    EXPECT_EQ(ListText(0, 2), "3500");
    EXPECT_EQ(StatusText(1), "Se harán un total de \"4\" partes");

    // wine's open dialog overruns a buffer of the classic length with a longer typed path.
    if (c.deep)
        return;
    ASSERT_NO_FATAL_FAILURE(PickThroughOpenDialog(path));
    ASSERT_NO_FATAL_FAILURE(AddWithSize(2));
    EXPECT_EQ(ListText(1), path);
    EXPECT_EQ(ListText(1, 2), "3500");
    EXPECT_EQ(StatusText(1), "Se harán un total de \"8\" partes");
}

INSTANTIATE_TEST_SUITE_P(Table, UnicodeNamesFromOutside, ::testing::ValuesIn(unicode_test::NameCases()),
                         [](const ::testing::TestParamInfo<NameCase>& row) {
                             return test_support::ParamName(row.param.what);
                         });

} // namespace
