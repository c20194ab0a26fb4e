// Where every control of the main window sits: one row per control, positions within the parent in pixels at
// 96 dpi, which the window scales to its DPI where it reads them (MainLayoutBounds).
#pragma once

#include <windows.h>

#include <string>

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
    // The "Unir" page.
    Panel7,
    JoinFileLbl,
    JoinFileEdt,
    JoinFindBtn,
    JoinFoundBox,
    JoinNameCap,
    JoinNameLbl,
    JoinCountCap,
    JoinCountLbl,
    JoinTotalCap,
    JoinTotalLbl,
    JoinPartCap,
    JoinPartLbl,
    JoinCheckCap,
    JoinCheckLbl,
    JoinProblemsCap,
    JoinProblemsLbl,
    JoinDestLbl,
    JoinDestEdt,
    JoinDestBtn,
    JoinBevel,
    JoinBtn,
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

// The row's caption or text, and its tool tip; empty for none.
std::string MainLayoutText(MainControl control);
std::string MainLayoutHint(MainControl control);

// A control's rectangle within its parent at `dpi`.
RECT MainLayoutBounds(MainControl control, UINT dpi);

// The batch list's columns and the status bar's panels, widths in pixels at 96 dpi.
enum class MainAlign { Left, Center };
struct MainColumn {
    const char* header;
    int width;
    MainAlign align;
};
inline constexpr MainColumn kMainColumns[] = {
    {"Archivo a Partir", 250, MainAlign::Left},
    {"Tamaño de las partes", 130, MainAlign::Center},
    {"Tamaño total", 100, MainAlign::Center},
    {"Nº de Partes a Generar", 130, MainAlign::Center},
};
struct MainPanel {
    int width; // the last panel reaches the bar's right edge
    MainAlign align;
};
inline constexpr MainPanel kMainPanels[] = {{250, MainAlign::Left}, {180, MainAlign::Left}, {50, MainAlign::Center}};

// Client size of the main window.
inline constexpr int kMainClientWidth = 670;
inline constexpr int kMainClientHeight = 457;
