// Files of any name through the whole program in the test's process: each name of the table is dropped on the
// window, picked again by typing it into the real open dialog, added to the list, split by the real worker with
// the real restorer emission, and rebuilt by the restorer written beside its parts. A twin file beside it (the
// same name composed otherwise, or the file its ANSI best-fit form names) must never be taken instead.
#include <gtest/gtest.h>

#include "folder_names.h"
#include "restorer_driver.h"
#include "param_name.h"
#include "unicode_names.h"
#include "whole_program.h"

#include <algorithm>

namespace {

using faults::WholeProgram;
using test_support::Exists;
using test_support::Pattern;
using test_support::ReadBytes;
using test_support::TempDir;
using test_support::WriteBytes;
using unicode_test::NameCase;

constexpr int kPartSize = 1000;

std::vector<std::string> Sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
}

class UnicodeNames : public ::testing::TestWithParam<NameCase> {
protected:
    static void SetUpTestSuite() { WholeProgram::Start(); }
};

TEST_P(UnicodeNames, DroppedPickedListedSplitAndRebuiltAsItself) {
    const NameCase& c = GetParam();
    TempDir source, out;
    const std::string folder = unicode_test::FolderFor(c, source.path());
    const std::string path = folder + "\\" + c.name;
    // Sizes and bytes differ from the twin's, so a file taken for another shows in its size and its parts.
    const std::vector<char> bytes = Pattern(3500, 17);
    WriteBytes(path, bytes);
    ASSERT_EQ(ReadBytes(path), bytes) << "the test could not write its file";
    std::vector<char> twinBytes;
    if (!c.twin.empty()) {
        twinBytes = Pattern(5999, 29);
        WriteBytes(folder + "\\" + c.twin, twinBytes);
        ASSERT_EQ(ReadBytes(folder + "\\" + c.twin), twinBytes) << "the twin is not a file of its own";
    }
    const std::string destination = unicode_test::FolderFor(c, out.path());

    WholeProgram program;
    // Dropped: the shell's wide name is taken exactly, and the size shown is this file's.
    main_test::PostDrop(program.form.hwnd(), {path});
    ASSERT_TRUE(test_support::PumpUntil([&] { return program.form.FileEdt.Text() == path; }))
        << "the file box holds \"" << program.form.FileEdt.Text() << "\"";
    EXPECT_EQ(program.form.OriginalSize(), 3500);

    // Typed into the open dialog, added with a part size: the list's row holds the name and this file's size.
    // wine's open dialog overruns a buffer of the classic length with a longer typed path, so the deep file is
    // added as dropped.
    if (c.deep) {
        main_test::Type(program.form.ComboBox1.EditHandle(), std::to_string(kPartSize));
        test_input::MessageClick(program.form.AddBtn.hwnd());
        main_test::Settle();
    } else {
        ASSERT_TRUE(program.Add(path, std::to_string(kPartSize)));
    }
    ASSERT_EQ(program.form.ArchivosList.RowCount(), 1);
    EXPECT_EQ(program.form.ArchivosList.Caption(0), path);
    EXPECT_EQ(program.form.ArchivosList.SubItem(0, 1), "3500");
    EXPECT_EQ(program.form.ArchivosList.SubItem(0, 2), "4");

    // The worker reads the row back and writes the parts and the restorer under the name as it is.
    program.prompts.folders.push_back(destination);
    ASSERT_TRUE(program.Split());
    EXPECT_TRUE(program.Boxes().empty()) << program.Boxes().front();
    EXPECT_EQ(program.form.ArchivosList.RowCount(), 0);
    const std::string restorerName = "Restaurador de " + c.name + ".exe";
    std::vector<std::string> expected = {restorerName, c.name + ".sha256", "Unir " + c.name + ".cmd",
                                         "unir " + c.name + ".sh"};
    for (int n = 0; n < 4; ++n)
        expected.push_back(c.name + "." + std::to_string(n));
    EXPECT_EQ(Sorted(test_support::FolderNames(destination)), Sorted(expected));
    EXPECT_TRUE(split_test::PartsMatch(destination + "\\" + c.name, bytes, kPartSize, 4));
    EXPECT_EQ(ReadBytes(path), bytes) << "the source changed";
    if (!c.twin.empty()) {
        EXPECT_EQ(ReadBytes(folder + "\\" + c.twin), twinBytes) << "the twin changed";
    }

    // The restorer written beside the parts rebuilds this file, under its own name, from its own parts, started
    // as Explorer starts it, in its folder.
    if (c.deep)
        GTEST_SKIP() << "wine starts no program whose path passes 260 characters (CreateProcessW fails), so "
                        "the restorer of the deep folder is not run here";
    restorer_test::RestorerProcess restorer(winui::Widen(destination + "\\" + restorerName), winui::Widen(destination));
    ASSERT_NE(restorer.Window(), nullptr) << "the restorer did not start (error " << restorer.StartError() << ")";
    EXPECT_EQ(test_support::WindowText(restorer.Window()), "Restaurador de " + c.name);
    ASSERT_TRUE(restorer.Click(restorer_test::kRestaurar));
    restorer_test::Box box = restorer.WaitForBox();
    ASSERT_NE(box.window, nullptr) << "no box after the click on \"Restaurar\"";
    EXPECT_EQ(box.text, "Archivo Restaurado\nSe ha comprobado que es idéntico al original.");
    EXPECT_TRUE(restorer.CloseBox(box));
    EXPECT_EQ(ReadBytes(destination + "\\" + c.name), bytes) << "the rebuilt file differs from the original";
}

INSTANTIATE_TEST_SUITE_P(Table, UnicodeNames, ::testing::ValuesIn(unicode_test::NameCases()),
                         [](const ::testing::TestParamInfo<NameCase>& row) {
                             return test_support::ParamName(row.param.what);
                         });

} // namespace
