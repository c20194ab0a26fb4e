// The whole road of a user through the real programs: Fragmo XL started as its own process, two files picked
// through its file-open dialog, sizes typed and units chosen, both added and split into the folders chosen in
// the folder browser; then each set of parts rebuilt by the restorer written beside it. Every step is real
// pointer or keyboard input on the real windows; a message box nobody asked for fails the test.
#include <gtest/gtest.h>

#include "program_driver.h"

#include <shlobj.h>

#include <algorithm>
#include <memory>

namespace {

using namespace e2e_test;

// One file of the road: its name, its size, and the part size the user types and the unit they choose.
struct UserFile {
    std::string name;
    size_t size;
    std::string typed;
    MainControl unit;
    size_t partBytes; // the part size that typed text in that unit makes
    size_t parts;
};

class UserRoad : public ProgramTest {
protected:
    // Types the part size into the size box, chooses the unit and adds the file to the list.
    void SizeAndAdd(const UserFile& file, LRESULT rowsAfter) {
        HWND combo = Control(MainControl::ComboBox1);
        ASSERT_TRUE(IsWindowEnabled(combo)) << "the size box is off after picking " << file.name;
        ASSERT_TRUE(FocusBox(combo));
        for (char digit : file.typed)
            PressKey(static_cast<WORD>(digit));
        ASSERT_TRUE(Await([&] { return ControlText(combo) == file.typed; }, "the typed part size"))
            << "the size box holds \"" << ControlText(combo) << "\"";
        HWND unit = Control(file.unit);
        ASSERT_TRUE(ClickOn(unit));
        ASSERT_TRUE(Await([&] { return Send(unit, BM_GETCHECK, 0, 0) == BST_CHECKED; }, "the unit button"));
        ASSERT_TRUE(ClickOn(Control(MainControl::AddBtn)));
        ASSERT_TRUE(Await([&] { return ListRows() == rowsAfter; }, "the new row of the list"));
        EXPECT_EQ(ControlText(Control(MainControl::FileEdt)), "");
    }

    // Answers the folder browser that asks where the parts of file go: the folder is selected in its tree
    // through the browser's own selection message, then its OK button is clicked.
    void AnswerBrowser(const std::string& fileName, const std::string& folder) {
        Dialog browser;
        ASSERT_TRUE(Await(
            [&] {
                browser = ShownDialog(program_->Id());
                return browser.window && browser.kind == DialogKind::FolderBrowser && IsWindowEnabled(browser.window);
            },
            "the folder browser for " + fileName));
        EXPECT_NE(FindProcessWindow(program_->Id(), "Fragmo.PartirFrm"), nullptr) << "no progress dialog behind it";
        EXPECT_NE(LabelTexts(browser.window).find("Seleccione el directorio de destino de los trozos de: " + fileName),
                  std::string::npos)
            << LabelTexts(browser.window);
        HWND tree = FindWindowExW(browser.window, nullptr, L"SysTreeView32", nullptr);
        const std::wstring wideFolder = winui::Widen(folder);
        RemoteMemory path(program_->Handle(), (wideFolder.size() + 1) * sizeof(wchar_t));
        path.Write(wideFolder.c_str(), (wideFolder.size() + 1) * sizeof(wchar_t));
        const std::string last = folder.substr(folder.rfind('\\') + 1);
        // The browser fills its tree and makes its own first choice after it shows; select until ours holds.
        ASSERT_TRUE(Await(
            [&] {
                Send(browser.window, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(path.At()));
                return SelectedInTree(tree) == last;
            },
            "the folder " + folder + " selected in the browser"))
            << "selected: \"" << SelectedInTree(tree) << "\"";
        ASSERT_TRUE(ClickOn(GetDlgItem(browser.window, IDOK)));
        ASSERT_TRUE(Await([&] { return !IsWindow(browser.window) || !IsWindowVisible(browser.window); },
                          "the folder browser to close"));
    }

    // The text of the item selected in the browser's tree, read through memory of the program's process.
    std::string SelectedInTree(HWND tree) {
        auto item = reinterpret_cast<HTREEITEM>(Send(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
        if (!item)
            return std::string();
        RemoteMemory remote(program_->Handle(), sizeof(TVITEMW) + MAX_PATH * sizeof(wchar_t));
        TVITEMW asked{};
        asked.mask = TVIF_TEXT;
        asked.hItem = item;
        asked.pszText = reinterpret_cast<wchar_t*>(remote.At(sizeof(TVITEMW)));
        asked.cchTextMax = MAX_PATH;
        wchar_t text[MAX_PATH] = {};
        if (!remote.Write(&asked, sizeof asked) || !remote.Write(text, sizeof text, sizeof(TVITEMW)))
            return std::string();
        Send(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(remote.At()));
        remote.Read(text, sizeof text - sizeof(wchar_t), sizeof(TVITEMW));
        return winui::Narrow(text);
    }
};

std::vector<std::string> Sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(UserRoad, TwoFilesPickedSizedAddedSplitIntoChosenFoldersAndRebuiltByTheirRestorers) {
    // 300,000 bytes in parts of 100 Kb (102,400 bytes): 3 parts; 250,001 bytes in parts of 60,000 bytes: 5.
    const std::vector<UserFile> files = {
        {"año ñandú.bin", 300000, "100", MainControl::RadioButton2, 102400, 3},
        {"informe final.dat", 250001, "60000", MainControl::RadioButton1, 60000, 5},
    };
    TempDir source, out0, out1;
    const TempDir* outs[] = {&out0, &out1};
    std::vector<Bytes> originals;
    for (size_t i = 0; i < files.size(); ++i) {
        originals.push_back(Pattern(files[i].size, static_cast<std::uint32_t>(i + 7)));
        WriteBytes(source / files[i].name, originals[i]);
        ASSERT_EQ(ReadBytes(source / files[i].name).size(), files[i].size) << files[i].name;
    }

    ASSERT_NO_FATAL_FAILURE(Start());
    EXPECT_EQ(StatusText(0), "Archivos a partir \"0\".");
    EXPECT_TRUE(Await([&] { return HasFocus(Control(MainControl::Paginas)); }, "the focus on the tab strip at start"));

    for (size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(files[i].name);
        ASSERT_NO_FATAL_FAILURE(PickThroughOpenDialog(source / files[i].name));
        ASSERT_NO_FATAL_FAILURE(SizeAndAdd(files[i], static_cast<LRESULT>(i + 1)));
    }
    EXPECT_EQ(StatusText(0), "Archivos a partir: \"2\"");
    EXPECT_EQ(StatusText(1), "Se harán un total de \"8\" partes");

    ASSERT_TRUE(ClickOn(Control(MainControl::SplitBtn)));
    for (size_t i = 0; i < files.size(); ++i)
        ASSERT_NO_FATAL_FAILURE(AnswerBrowser(files[i].name, outs[i]->path()));
    // The run ends when the progress dialog has gone and the main window takes input again.
    ASSERT_TRUE(Await(
        [&] {
            HWND dialog = FindProcessWindow(program_->Id(), "Fragmo.PartirFrm");
            return dialog == nullptr && IsWindowEnabled(main_);
        },
        "the progress dialog to close"));

    EXPECT_EQ(ListRows(), 0);
    EXPECT_EQ(StatusText(0), "Archivos a partir: \"0\"");
    EXPECT_EQ(StatusText(1), "Se haran un total de \"0\" partes.");
    for (size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(files[i].name);
        // The parts, the restorer, and the checksum and the two joiners beside them.
        std::vector<std::string> expected = {"Restaurador de " + files[i].name + ".exe", files[i].name + ".sha256",
                                             "Unir " + files[i].name + ".cmd", "unir " + files[i].name + ".sh"};
        for (size_t part = 0; part < files[i].parts; ++part)
            expected.push_back(files[i].name + "." + std::to_string(part));
        EXPECT_EQ(Sorted(outs[i]->Names()), Sorted(expected));
        for (size_t part = 0; part < files[i].parts; ++part) {
            size_t length = std::min(files[i].partBytes, files[i].size - part * files[i].partBytes);
            EXPECT_EQ(ReadBytes(*outs[i] / (files[i].name + "." + std::to_string(part))).size(), length) << part;
        }
        EXPECT_EQ(ReadBytes(source / files[i].name), originals[i]) << "the source file changed";
    }

    // Each restorer, run in a fresh folder holding only its parts, rebuilds its file byte for byte. Fragmo XL
    // stays open meanwhile, as it would for a user: wine ends its desktop about a second after the last window
    // of the session has gone, and a program that starts during that end fails to make its window.
    for (size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(files[i].name);
        TempDir restore;
        for (const std::string& name : outs[i]->Names())
            ASSERT_TRUE(
                CopyFileW(winui::SystemPath(*outs[i] / name).c_str(), winui::SystemPath(restore / name).c_str(), TRUE))
                << name;
        RestorerProcess restorer(winui::Widen(restore / ("Restaurador de " + files[i].name + ".exe")),
                                 winui::Widen(restore.path()));
        ASSERT_NE(restorer.Window(), nullptr) << "no restorer window";
        ASSERT_TRUE(restorer.Click(kRestaurar)) << "the pointer did not reach \"Restaurar\"";
        Box box = restorer.WaitForBox();
        ASSERT_NE(box.window, nullptr) << "no message box after the click on \"Restaurar\"";
        EXPECT_EQ(box.text, "Archivo Restaurado\nSe ha comprobado que es idéntico al original.");
        EXPECT_TRUE(restorer.CloseBox(box));
        EXPECT_EQ(ReadBytes(restore / files[i].name), originals[i]) << "the rebuilt file differs from the original";
    }

    // The program closes by its own button, which it could not with a box still up.
    ASSERT_TRUE(ClickOn(Control(MainControl::CloseBtn)));
    DWORD code = 1;
    ASSERT_TRUE(program_->WaitForExit(code, kStep)) << "Fragmo XL did not close";
    EXPECT_EQ(code, 0u);
    program_.reset();
}

} // namespace
