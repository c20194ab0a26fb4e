// The main window: the user picks a file, states the part size, fills the batch list and starts the split.
#pragma once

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

#include <functional>
#include <string>

class TMainForm : public winui::Form {
public:
    // Creates the hidden window with all its controls. The application must be initialised.
    TMainForm();

    // Shows the progress dialog modally for one split run; set once at start-up.
    void SetPartirFrm(std::function<void()> showPartirFrm) { FShowPartirFrm = std::move(showPartirFrm); }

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
    void FindFileBtnClick();
    void FileEdtChange();
    void Label9Click();
    void Label11Click();
    void MailLblMouseMove(winui::Label& Sender);
    void HighlightLink(winui::Label& Link);
    void Panel4MouseMove();
    void CloseBtnClick();

    // How file picking reads a file's attributes. Tests replace it: wine reports every file as archived, so a
    // file marked read-only alone exists only on Windows.
    std::function<DWORD(const char* path)> ReadFileAttributes = [](const char* path) {
        return GetFileAttributesA(path);
    };

    double OriginalSize() const { return FOriginalSize; }
    int SizeUnit() const { return FSizeUnit; }

    // Enter in the file box or the size box reaches the key filter instead of the dialog keys.
    bool PreTranslateMessage(MSG& msg) override;

protected:
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    void CreateControls();
    void WireEvents();
    HWND ParentOf(MainControl control);
    // Reads the part size in bytes; false (after telling the user) when it cannot be used.
    bool ReadPartSize(double& bytes);
    bool FileEdtNamesFile() const;
    void SetLinkPlain(winui::Label& link);

    double FOriginalSize = 0;
    int FSizeUnit = 0;
    std::function<void()> FShowPartirFrm;
};
