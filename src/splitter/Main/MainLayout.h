// Where every control of the main window sits: one row per control, positions within the parent in pixels.
#pragma once

enum class MainControl {
    MainForm,
    Paginas,
    Panel4,
    Panel5,
    Panel6,
    GDSLabel2,
    GDSLabel,
    ImageBevel,
    GDSStdImage,
    Label24,
    FileEdt,
    FindFileBtn,
    GroupBox1,
    ComboBox1,
    RadioButton1,
    RadioButton2,
    RadioButton3,
    GroupBox2,
    OriginalFileSizeLbl,
    Bevel1,
    AddBtn,
    ClearListBtn,
    SplitBtn,
    CloseBtn,
    ArchivosList,
    Bevel2,
    Memo3,
    Memo4,
    MailLbl,
    WebLbl,
    StatusBar1,
};

struct MainLayoutRow {
    MainControl control;
    MainControl parent;
    int left, top, width, height;
    const char* text; // caption or text, nullptr for none
    const char* hint; // tool tip, nullptr for none
};

// The row of a control.
const MainLayoutRow& MainLayout(MainControl control);

// Client size of the main window.
inline constexpr int kMainClientWidth = 670;
inline constexpr int kMainClientHeight = 457;
