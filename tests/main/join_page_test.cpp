// The "Unir" page as a user meets it: a part of a set dropped on the window (a real WM_DROPFILES), what was found
// shown, "Unir" clicked, the join run behind the progress dialog and its end told in a box; a set with a gap
// refused before anything is written; a join stopped inside a part from the dialog's stop button.
#include <gtest/gtest.h>

#include "folder_names.h"
#include "whole_program.h"

#include <atomic>
#include <cstdint>
#include <thread>

#include <shlobj.h>

namespace {

using faults::WholeProgram;
using test_support::DriveFolder;
using test_support::PumpUntil;
using test_support::ReadBytes;
using test_support::TempDir;

class JoinPage : public ::testing::Test {
protected:
    static void SetUpTestSuite() { WholeProgram::Start(); }

    // The set GNU split and sha256sum made (join_sets.sh), copied into the test's own folder.
    void CopyGnuSet() {
        const std::string work = DriveFolder("FRAGMO_JOIN_SETS");
        original = ReadBytes(work + "\\original\\datos.bin");
        for (const std::string& name : test_support::FolderNames(work + "\\gnu"))
            ASSERT_TRUE(CopyFileW(winui::SystemPath(work + "\\gnu\\" + name).c_str(),
                                  winui::SystemPath(dir / name).c_str(), TRUE));
    }

    void Drop(const std::string& path) {
        main_test::PostDrop(program.form.hwnd(), {path});
        main_test::Settle();
    }

    // Clicks "Unir" and answers the box at the end of the join; its text.
    std::string JoinAndAnswer() {
        program.script->Box(IDOK);
        test_input::MessageClick(program.form.JoinBtn.hwnd(), test_input::Delivery::Posted);
        EXPECT_TRUE(PumpUntil([&] { return program.script->AllDone(); }, 60000));
        main_test::Settle();
        const std::vector<std::string> boxes = program.Boxes();
        return boxes.empty() ? std::string() : boxes.back();
    }

    TempDir dir;
    std::vector<char> original;
    WholeProgram program;
    const DWORD uiThread = GetCurrentThreadId();
};

TEST_F(JoinPage, APartDroppedShowsItsSetAndUnirJoinsItVerifiedBesideTheParts) {
    ASSERT_NO_FATAL_FAILURE(CopyGnuSet());
    program.form.Paginas.SetActiveTab(TMainForm::kAyudaPage);
    Drop(dir / "datos.bin.002");
    EXPECT_EQ(program.form.Paginas.ActiveTab(), TMainForm::kUnirPage);
    EXPECT_TRUE(program.form.Panel7.Visible());
    EXPECT_EQ(program.form.JoinFileEdt.Text(), dir / "datos.bin.002");
    EXPECT_EQ(program.form.JoinNameLbl.Text(), "datos.bin");
    EXPECT_EQ(program.form.JoinCountLbl.Text(), "3 (datos.bin.001 … datos.bin.003)");
    EXPECT_EQ(program.form.JoinTotalLbl.Text(), "250.000 bytes");
    EXPECT_EQ(program.form.JoinPartLbl.Text(), "100.000 bytes");
    EXPECT_EQ(program.form.JoinCheckLbl.Text(), "La suma SHA-256 de \"datos.bin.sha256\"");
    EXPECT_EQ(program.form.JoinProblemsLbl.Text(), "Ninguno: están todas las partes");
    EXPECT_EQ(program.form.JoinDestEdt.Text(), dir.folder());
    ASSERT_TRUE(program.form.JoinBtn.Enabled());

    const std::string box = JoinAndAnswer();
    EXPECT_EQ(box, "Se han unido las partes en \"" + (dir / "datos.bin") +
                       "\".\n\nSe ha comprobado que es idéntico al original.");
    EXPECT_EQ(ReadBytes(dir / "datos.bin"), original);
    EXPECT_EQ(dir.Names().size(), 5u) << "the parts, the checksum and the joined file, nothing else";

    // A second join finds the file there and never opens it.
    EXPECT_EQ(JoinAndAnswer(), "Ya existe un archivo \"" + (dir / "datos.bin") +
                                   "\": no se ha tocado y no se ha escrito nada.\n\nElija otra carpeta de destino.");
    EXPECT_EQ(ReadBytes(dir / "datos.bin"), original);

    // Another destination, chosen in the real folder browser, is where the next join goes.
    TempDir elsewhere;
    std::atomic<bool> answered{false};
    std::thread answerer([&] {
        HWND browser = nullptr;
        test_support::WaitUntil([&] {
            browser = test_support::FindDialog(uiThread);
            return browser && FindWindowExW(browser, nullptr, L"SysTreeView32", nullptr);
        });
        if (!browser)
            return;
        const std::wstring folder = winui::Widen(elsewhere.path());
        // The browser fills its tree and makes its own first choice after it shows: select until it holds.
        const std::string last = elsewhere.path().substr(elsewhere.path().rfind('\\') + 1);
        test_support::WaitUntil([&] {
            SendMessageW(browser, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(folder.c_str()));
            return test_support::BrowserSelection(browser).find(last) != std::string::npos;
        });
        PostMessageW(browser, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(browser, IDOK)));
        answered = true;
    });
    test_input::MessageClick(program.form.JoinDestBtn.hwnd(), test_input::Delivery::Posted);
    PumpUntil([&] { return answered.load() && program.form.JoinDestEdt.Text() != dir.folder(); });
    answerer.join();
    EXPECT_EQ(program.form.JoinDestEdt.Text(), elsewhere.folder());
    EXPECT_EQ(JoinAndAnswer(), "Se han unido las partes en \"" + (elsewhere / "datos.bin") +
                                   "\".\n\nSe ha comprobado que es idéntico al original.");
    EXPECT_EQ(ReadBytes(elsewhere / "datos.bin"), original);
    EXPECT_EQ(elsewhere.Names().size(), 1u);
    EXPECT_EQ(program.form.JoinDestEdt.Text(), elsewhere.folder()) << "the destination chosen stays";
}

TEST_F(JoinPage, ASetWithAGapIsShownWithTheMissingPartAndCannotBeJoined) {
    ASSERT_NO_FATAL_FAILURE(CopyGnuSet());
    ASSERT_TRUE(DeleteFileW(winui::SystemPath(dir / "datos.bin.002").c_str()));
    Drop(dir / "datos.bin.sha256");
    EXPECT_EQ(program.form.Paginas.ActiveTab(), TMainForm::kUnirPage);
    EXPECT_EQ(program.form.JoinProblemsLbl.Text(), "Falta la parte \"datos.bin.002\"");
    EXPECT_FALSE(program.form.JoinBtn.Enabled());
    // A file of no set goes to "Programa", as before.
    Drop(dir / "datos.bin.001");
    EXPECT_EQ(program.form.Paginas.ActiveTab(), TMainForm::kUnirPage) << "a part of a set with a gap is a part still";
    const std::string lone = main_test::MakeFile(dir, "suelto.bin", 1000);
    Drop(lone);
    EXPECT_EQ(program.form.Paginas.ActiveTab(), TMainForm::kProgramaPage);
    EXPECT_EQ(program.form.FileEdt.Text(), lone);
}

TEST_F(JoinPage, TheStopButtonEndsAJoinInsideAPartAndLeavesNothing) {
    // Fragmo XL's own set with its checksum and restorer, parts of several blocks.
    TempDir source;
    const std::vector<char> bytes = test_support::Pattern(6 * 1024 * 1024 + 17, 9);
    test_support::WriteBytes(source / "grande.bin", bytes);
    program.prompts.folders = {dir.path()};
    ASSERT_TRUE(program.Add(source / "grande.bin", "3145728"));
    ASSERT_TRUE(program.Split());
    ASSERT_TRUE(test_support::Exists(dir / "Restaurador de grande.bin.exe"));
    const std::vector<std::string> before = dir.Names();

    // Inside the first part, once its first block is written, the stop button is clicked; the worker goes on only
    // once the click has been handled.
    std::atomic<bool> clicked{false};
    std::atomic<uint64_t> stoppedAt{0};
    program.partir.TerminateThreadBtn.OnClick = [&] {
        program.partir.TerminateThreadBtnClick();
        clicked = true;
    };
    JoinWorkerOptions options;
    options.probe = [&](uint64_t done, uint64_t) {
        if (done == 0 || stoppedAt.exchange(done) != 0)
            return;
        test_input::MessageClick(program.partir.TerminateThreadBtn.hwnd(), test_input::Delivery::Posted);
        test_support::WaitUntil([&] { return clicked.load(); }, 20000);
    };
    program.partir.SetJoinOptions(options);
    Drop(dir / "grande.bin.1");
    ASSERT_EQ(program.form.Paginas.ActiveTab(), TMainForm::kUnirPage);
    ASSERT_TRUE(program.form.JoinBtn.Enabled());
    const std::string box = JoinAndAnswer();
    EXPECT_TRUE(clicked);
    EXPECT_EQ(stoppedAt.load(), kJoinBlockSize) << "the stop came inside the first part";
    EXPECT_EQ(box, "Se ha detenido la unión de las partes. No se ha dejado ningún archivo a medias.");
    EXPECT_EQ(dir.Names(), before);
}

} // namespace
