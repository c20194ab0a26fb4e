// The main window: the user picks a file, states the part size, fills the batch list and starts the split.
#pragma once

#include "common/FileHandle.h"
#include "splitter/Main/MainLayout.h"
#include "winui/Bevel.h"
#include "winui/FlatButton.h"
#include "winui/FlatComboBox.h"
#include "winui/FlatEdit.h"
#include "winui/Form.h"
#include "winui/GroupBox.h"
#include "winui/Image.h"
#include "winui/ImageList.h"
#include "winui/Label.h"
#include "winui/ListView.h"
#include "winui/Memo.h"
#include "winui/OpenDialog.h"
#include "winui/Panel.h"
#include "winui/PopupMenu.h"
#include "winui/RadioButton.h"
#include "winui/StatusBar.h"
#include "winui/TabControl.h"
#include "winui/Utf8.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TMainForm : public winui::Form {
public:
    // Creates the hidden window with all its controls. The application must be initialised.
    TMainForm();

    // Shows the progress dialog modally for one split run, and asks the run on to stop; set once at start-up.
    void SetPartirFrm(std::function<void()> showPartirFrm, std::function<void()> stopRun = {}) {
        FShowPartirFrm = std::move(showPartirFrm);
        FStopRun = std::move(stopRun);
    }
    // Sets a status panel's text. While the third holds a run's standing, the first two give it the room their
    // texts leave free, and takes it back when the third is empty again.
    void SetStatusText(int panel, const std::string& text);

    winui::TabControl Paginas;
    winui::Panel Panel4, Panel5, Panel6;
    winui::Label GDSLabel2, GDSLabel;
    winui::Bevel ImageBevel;
    winui::Image GDSStdImage;
    winui::Label Label24;
    winui::FlatEdit FileEdt;
    winui::FlatButton FindFileBtn;
    winui::GroupBox GroupBox1;
    winui::FlatComboBox ComboBox1;
    winui::RadioButton RadioButton1, RadioButton2, RadioButton3;
    winui::GroupBox GroupBox2;
    winui::Label OriginalFileSizeLbl;
    winui::Bevel Bevel1;
    winui::FlatButton AddBtn, ClearListBtn, SplitBtn, CloseBtn;
    winui::ListView ArchivosList;
    winui::Bevel Bevel2;
    winui::Memo Memo3, Memo4;
    winui::Label MailLbl, WebLbl;
    winui::StatusBar StatusBar1;
    winui::OpenDialog OpenDialog1;
    winui::ImageList ImageList1{16, 16};
    winui::PopupMenu PopupMenu1;

    // Part-size entry and units.
    void RadioButton1Click(winui::RadioButton& Sender);
    std::string Convert();
    void ComboBox1Click();
    void FileEdtKeyPress(char& Key);

    // Batch list and status bar.
    void AddBtnClick();
    void PutValues();
    void ArchivosListInsert(int Item);
    void ArchivosListDeletion(int Item, int Count);
    void miDeleteClick();
    void ArchivosListKeyDown(WORD Key);
    void ClearListBtnClick();
    void SplitBtnClick();

    // Window shell: file picking, pages, links, closing.
    void FormShow();
    void PaginasTabChanged();
    // Ctrl+Tab (step 1) and Ctrl+Shift+Tab (step -1).
    void TurnPage(int step);
    void FindFileBtnClick();
    void FileEdtChange();
    void Label9Click();
    void Label11Click();
    void MailLblMouseMove(winui::Label& Sender);
    void HighlightLink(winui::Label& Link);
    void Panel4MouseMove();
    void CloseBtnClick();

    // Files dropped on the window, or named on the command line: one is taken as if picked; several are each
    // added with the part size entered, or, with none entered, the first is picked and the others are named.
    void FormDropFiles(const std::vector<std::string>& Files);
    // Takes the files of the command line once the window is shown and its loop runs.
    void TakeFilesWhenShown(std::vector<std::string> files);

    // How file picking reads a file's attributes (path in UTF-8). Tests replace it: wine reports every file as
    // archived, so a file marked read-only alone exists only on Windows.
    std::function<DWORD(const char* path)> ReadFileAttributes = [](const char* path) {
        return GetFileAttributesW(winui::SystemPath(path).c_str());
    };

    int64_t OriginalSize() const { return FOriginalSize; }
    int SizeUnit() const { return FSizeUnit; }

    // Enter in the file box or the size box reaches the key filter instead of the dialog keys.
    bool PreTranslateMessage(MSG& msg) override;

protected:
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    void CreateControls();
    void WireEvents();
    void NameForScreenReaders();
    HWND ParentOf(MainControl control);
    winui::Window* WindowOf(MainControl control);
    // A control's rectangle within the window it is created in, at the window's DPI.
    RECT BoundsOf(MainControl control) const;
    // Places every control, the list's columns and the status bar's panels again at the window's DPI.
    void LayOut();
    // The status bar's panels at the window's DPI.
    void SetStatusPanels();
    std::string TitleText() const;
    // Reads the part size in bytes; false when it cannot be used, after telling the user when `tell`.
    bool ReadPartSize(double& bytes, bool tell = true);
    bool FileEdtNamesFile() const;
    void SetLinkPlain(winui::Label& link);
    // File picking from the path on: opens the file, asks about a lone read-only mark and shows its size.
    void PickFile(const std::string& path);
    // Opens a file for picking, with no other opener while it is open, and reads its size; not open on failure.
    static FileHandle OpenToPick(const std::string& path, int64_t& size);
    // A file marked read-only and nothing else: asks whether to go on, naming the file when nameIt, and clears
    // the mark on Yes.
    void AskReadOnly(const std::string& path, bool nameIt);
    // True when total bytes in parts of partSize make more parts than a restorer counts.
    static bool NeedsTooManyParts(int64_t total, double partSize);
    // Appends an entry and refreshes the status bar; false when the list took no row.
    bool AddEntry(const std::string& path, int64_t total, double partSize);
    // Several dropped files: each that can be opened is added with partSize; the others are named in one box.
    void AddDroppedFiles(const std::vector<std::string>& files, double partSize);
    void TakeStartFiles();
    // A close request (the application's close, another program ending this one politely): during a run the
    // window must not go while the worker reads its list, so the run is stopped and the window closes after it.
    bool FormCloseQuery();
    // Posted to the window once it is shown, so the command line's files are taken from its own loop.
    static constexpr UINT kTakeStartFiles = WM_APP + 1;

    // Size in bytes of the file last picked; 64-bit, as files of any size can be picked.
    int64_t FOriginalSize = 0;
    int FSizeUnit = 0;
    std::function<void()> FShowPartirFrm;
    std::function<void()> FStopRun;
    bool FRunOn = false;         // the split command's run is on
    bool FCloseAfterRun = false; // a close request came during it
    std::vector<std::string> FStartFiles;
};
