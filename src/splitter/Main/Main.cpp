// The main window's shell: its controls, pages, links and closing.
#include "splitter/Main/Main.h"

#include "common/Dpi.h"
#include "maker.h"
#include "splitter/Main/MainTexts.h"
#include "splitter/Messages.h"
#include "winui/AccessibleName.h"
#include "winui/Hint.h"
#include "winui/TabOrder.h"

#include <shellapi.h>

#include <algorithm>
#include <iterator>

namespace {

using C = MainControl;

const COLORREF kLinkBlue = RGB(0, 0, 255);
const COLORREF kLinkPurple = RGB(128, 0, 128);

std::string MakerTag() {
    return std::string("[ ") + maker::kLabel + " ]";
}

// Resource names of the pictures.
const char kEarthPicture[] = "MAIN_EARTH";
const char kOpenPicture[] = "MAIN_OPEN";
const char kAddPicture[] = "MAIN_ADD";
const char kClearPicture[] = "MAIN_CLEAR";
const char kClosePicture[] = "MAIN_CLOSE";
const char kListPictures[] = "MAIN_LIST_IMAGES";

} // namespace

TMainForm::TMainForm() {
    CreateForm("Fragmo.TMainForm", maker::kProduct, WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 0,
               kMainClientWidth, kMainClientHeight);
    SetText(TitleText());
    if (HICON icon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1))) {
        SendMessageW(hwnd_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
        SendMessageW(hwnd_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    }
    CreateControls();
    WireEvents();
    OpenDialog1.Filter = "Todos los Archivos (*.*)|*.*";
    CenterOnScreen();
}

// The product's name, then the maker's tag pushed right with blanks: as many as the design's 78 as leave the
// tag whole in the title bar, measured with the caption's font at the window's DPI.
std::string TMainForm::TitleText() const {
    constexpr int kDesignBlanks = 78;
    const std::string product = maker::kProduct, tag = MakerTag();
    NONCLIENTMETRICSW metrics{};
    if (!dpi::NonClientMetrics(&metrics, Dpi()))
        return product + std::string(kDesignBlanks, ' ') + tag;
    winui::Font font(CreateFontIndirectW(&metrics.lfCaptionFont));
    winui::WindowDC dc(hwnd_);
    winui::SelectedObject selected(dc.get(), font.get());
    auto width = [&dc](const std::string& text) {
        SIZE size{};
        const std::wstring wide = winui::Widen(text);
        GetTextExtentPoint32W(dc.get(), wide.c_str(), static_cast<int>(wide.size()), &size);
        return static_cast<int>(size.cx);
    };
    RECT window{};
    GetWindowRect(hwnd_, &window);
    // The bar holds the icon at the left and the three caption buttons at the right, with some room around.
    const int room =
        (window.right - window.left) - 3 * dpi::Metric(SM_CXSIZE, Dpi()) - dpi::Metric(SM_CXSMICON, Dpi()) - Scale(24);
    const int blank = std::max(1, width(" "));
    const int blanks = std::clamp((room - width(product + tag)) / blank, 1, kDesignBlanks);
    return product + std::string(static_cast<size_t>(blanks), ' ') + tag;
}

winui::Window* TMainForm::WindowOf(MainControl control) {
    switch (control) {
        case C::MainForm:
            return this;
        case C::Paginas:
            return &Paginas;
        case C::Panel4:
            return &Panel4;
        case C::Panel5:
            return &Panel5;
        case C::Panel6:
            return &Panel6;
        case C::GDSLabel2:
            return &GDSLabel2;
        case C::GDSLabel:
            return &GDSLabel;
        case C::ImageBevel:
            return &ImageBevel;
        case C::GDSStdImage:
            return &GDSStdImage;
        case C::Label24:
            return &Label24;
        case C::FileEdt:
            return &FileEdt;
        case C::FindFileBtn:
            return &FindFileBtn;
        case C::GroupBox1:
            return &GroupBox1;
        case C::ComboBox1:
            return &ComboBox1;
        case C::RadioButton1:
            return &RadioButton1;
        case C::RadioButton2:
            return &RadioButton2;
        case C::RadioButton3:
            return &RadioButton3;
        case C::GroupBox2:
            return &GroupBox2;
        case C::OriginalFileSizeLbl:
            return &OriginalFileSizeLbl;
        case C::Bevel1:
            return &Bevel1;
        case C::AddBtn:
            return &AddBtn;
        case C::ClearListBtn:
            return &ClearListBtn;
        case C::SplitBtn:
            return &SplitBtn;
        case C::CloseBtn:
            return &CloseBtn;
        case C::ArchivosList:
            return &ArchivosList;
        case C::Bevel2:
            return &Bevel2;
        case C::Memo3:
            return &Memo3;
        case C::Memo4:
            return &Memo4;
        case C::MailLbl:
            return &MailLbl;
        case C::WebLbl:
            return &WebLbl;
        case C::StatusBar1:
            return &StatusBar1;
    }
    return nullptr;
}

RECT TMainForm::BoundsOf(MainControl control) const {
    RECT bounds = MainLayoutBounds(control, Dpi());
    // The banner's black text lies within the white one, at the same offset as in the layout.
    if (control == C::GDSLabel) {
        const RECT shadow = MainLayoutBounds(C::GDSLabel2, Dpi());
        OffsetRect(&bounds, -shadow.left, -shadow.top);
    }
    return bounds;
}

void TMainForm::SetStatusPanels() {
    std::vector<winui::StatusBar::PanelSpec> panels;
    for (const MainPanel& panel : kMainPanels)
        panels.push_back({Scale(panel.width), panel.align == MainAlign::Left ? winui::StatusBar::Align::Left
                                                                             : winui::StatusBar::Align::Center});
    // A run's standing is longer than the third panel: the first two lend it what their counts do not use.
    if (panels.size() == 3 && !StatusBar1.PanelText(2).empty()) {
        for (int i : {0, 1})
            panels[i].width = std::min(panels[i].width, StatusBar1.PanelWidthFor(StatusBar1.PanelText(i)));
    }
    StatusBar1.SetPanels(panels);
}

void TMainForm::SetStatusText(int panel, const std::string& text) {
    const bool wasRunLine = !StatusBar1.PanelText(2).empty();
    StatusBar1.SetPanelText(panel, text);
    if (panel == 2 && wasRunLine != !text.empty())
        SetStatusPanels();
}

void TMainForm::LayOut() {
    for (int i = static_cast<int>(C::Paginas); i <= static_cast<int>(C::StatusBar1); ++i) {
        const auto control = static_cast<MainControl>(i);
        const RECT bounds = BoundsOf(control);
        const int width = bounds.right - bounds.left, height = bounds.bottom - bounds.top;
        if (control == C::ComboBox1)
            ComboBox1.SetBounds(bounds.left, bounds.top, width, height);
        else if (winui::Window* window = WindowOf(control))
            window->SetBounds(bounds.left, bounds.top, width, height);
    }
    for (size_t i = 0; i < std::size(kMainColumns); ++i)
        ArchivosList.SetColumnWidth(static_cast<int>(i), Scale(kMainColumns[i].width));
    SetStatusPanels();
    ImageList1.SetDpi(Dpi());
    ArchivosList.SetSmallImages(ImageList1.Handle());
    SetText(TitleText());
}

HWND TMainForm::ParentOf(MainControl control) {
    switch (MainLayout(control).parent) {
        case C::Paginas:
            return Paginas.hwnd();
        case C::Panel4:
            return Panel4.hwnd();
        case C::Panel5:
            return Panel5.hwnd();
        case C::Panel6:
            return Panel6.hwnd();
        case C::GroupBox1:
            return GroupBox1.hwnd();
        case C::GroupBox2:
            return GroupBox2.hwnd();
        default:
            return hwnd_;
    }
}

void TMainForm::CreateControls() {
    // Creates a control at its row of the layout; the creation order is the Tab order and, where controls
    // overlap, the first created lies on top.
    auto at = [this](MainControl control, auto& window, auto&&... settings) {
        const RECT bounds = BoundsOf(control);
        return window.Create(ParentOf(control), bounds.left, bounds.top, bounds.right - bounds.left,
                             bounds.bottom - bounds.top, settings...);
    };
    auto text = [](MainControl control) {
        return std::string(MainLayout(control).text ? MainLayout(control).text : "");
    };
    auto hint = [](MainControl control) {
        return std::string(MainLayout(control).hint ? MainLayout(control).hint : "");
    };

    at(C::Paginas, Paginas);
    Paginas.SetTabs({"Programa", "Ayuda", "Historia"});
    at(C::Panel4, Panel4, true);
    at(C::Panel5, Panel5, false);
    at(C::Panel6, Panel6, false);
    for (winui::Panel* page : {&Panel4, &Panel5, &Panel6})
        page->SetColor(COLOR_3DLIGHT);

    // The "Programa" page, in Tab order first.
    at(C::FileEdt, FileEdt, true);
    at(C::FindFileBtn, FindFileBtn, text(C::FindFileBtn));
    FindFileBtn.LoadGlyph(kOpenPicture);
    FindFileBtn.SetHint(hint(C::FindFileBtn));
    at(C::AddBtn, AddBtn, text(C::AddBtn));
    AddBtn.LoadGlyph(kAddPicture);
    AddBtn.SetHint(hint(C::AddBtn));
    at(C::ClearListBtn, ClearListBtn, text(C::ClearListBtn));
    ClearListBtn.LoadGlyph(kClearPicture);
    ClearListBtn.SetHint(hint(C::ClearListBtn));
    at(C::SplitBtn, SplitBtn, text(C::SplitBtn));
    SplitBtn.SetHint(hint(C::SplitBtn));

    at(C::ArchivosList, ArchivosList, true);
    for (const MainColumn& column : kMainColumns)
        ArchivosList.AddColumn(column.header, Scale(column.width),
                               column.align == MainAlign::Left ? winui::ListView::Align::Left
                                                               : winui::ListView::Align::Center);
    ImageList1.SetDpi(Dpi());
    ImageList1.AddResource(kListPictures, winui::kTransparentColour);
    ArchivosList.SetSmallImages(ImageList1.Handle());
    PopupMenu1.SetImages(&ImageList1);
    PopupMenu1.AddItem("Quitar de la lista", 1, [this] { miDeleteClick(); });

    at(C::GroupBox1, GroupBox1, text(C::GroupBox1));
    at(C::ComboBox1, ComboBox1);
    ComboBox1.SetItems({"1,44 Mg (Floppy Disk)", "650 Mg (Cd-Rom)", "4 Gb (Usb FAT32)"});
    at(C::RadioButton1, RadioButton1, text(C::RadioButton1));
    at(C::RadioButton2, RadioButton2, text(C::RadioButton2));
    at(C::RadioButton3, RadioButton3, text(C::RadioButton3));
    RadioButton1.Tag = 0;
    RadioButton2.Tag = 1;
    RadioButton3.Tag = 2;
    RadioButton1.SetChecked(true);
    at(C::GroupBox2, GroupBox2, text(C::GroupBox2));
    at(C::OriginalFileSizeLbl, OriginalFileSizeLbl, text(C::OriginalFileSizeLbl));
    for (winui::GroupBox* group : {&GroupBox1, &GroupBox2})
        group->SetColor(COLOR_3DLIGHT);
    at(C::CloseBtn, CloseBtn, text(C::CloseBtn));
    CloseBtn.LoadGlyph(kClosePicture, 2);

    // Banner: the black text is a child of the white one, which shows through it one pixel right and down.
    std::string banner = std::string(maker::kProduct) + "  " + MakerTag();
    at(C::GDSLabel2, GDSLabel2, banner);
    const RECT front = BoundsOf(C::GDSLabel);
    GDSLabel.Create(GDSLabel2.hwnd(), front.left, front.top, front.right - front.left, front.bottom - front.top,
                    banner);
    for (winui::Label* label : {&GDSLabel2, &GDSLabel})
        label->SetFont("Arial", 20, winui::kFontBold | winui::kFontItalic);
    GDSLabel2.SetTextColour(RGB(255, 255, 255));
    GDSLabel.SetTextColour(RGB(0, 0, 0));
    GDSLabel.SetTransparent(true);

    at(C::GDSStdImage, GDSStdImage);
    GDSStdImage.LoadBitmapResource(kEarthPicture);
    at(C::ImageBevel, ImageBevel);
    at(C::Label24, Label24, text(C::Label24));
    Label24.SetTransparent(true);
    Label24.SetAutoSize(true);
    OriginalFileSizeLbl.SetAutoSize(true);
    at(C::Bevel1, Bevel1, winui::Bevel::Shape::TopLine, winui::Bevel::Style::Raised);
    at(C::Bevel2, Bevel2, winui::Bevel::Shape::BottomLine, winui::Bevel::Style::Raised);

    // The "Ayuda" and "Historia" pages.
    at(C::Memo3, Memo3, true);
    Memo3.SetColors(COLOR_INFOBK, COLOR_INFOTEXT);
    Memo3.SetLines(HelpText());
    at(C::Memo4, Memo4, false);
    Memo4.SetColors(COLOR_INFOBK, COLOR_INFOTEXT);
    Memo4.SetLines(HistoryText());
    winui::Hint::Instance().Set(Memo4.hwnd(), hint(C::Memo4));

    // The links and the status bar, on the window itself.
    at(C::MailLbl, MailLbl, text(C::MailLbl));
    at(C::WebLbl, WebLbl, text(C::WebLbl));
    for (winui::Label* link : {&MailLbl, &WebLbl}) {
        link->SetAutoSize(true);
        link->SetHandCursor(true);
        link->SetTransparent(true);
        link->SetLink(true);
    }
    winui::Hint::Instance().Set(WebLbl.hwnd(), hint(C::WebLbl));
    at(C::StatusBar1, StatusBar1);
    SetStatusPanels();

    SetFont("MS Sans Serif", 8);
    for (winui::Label* link : {&MailLbl, &WebLbl})
        SetLinkPlain(*link);
    StatusBar1.SetPanelText(0, "Archivos a partir \"0\".");
    StatusBar1.SetPanelText(1, "Se haran un total de: \"0\" partes.");
    StatusBar1.SetPanelText(2, "");

    NameForScreenReaders();

    // Nothing is picked yet: only the file box, the picking and closing commands and the list take input.
    for (winui::Window* command : std::initializer_list<winui::Window*>{&AddBtn, &ClearListBtn, &SplitBtn, &ComboBox1,
                                                                        &RadioButton1, &RadioButton2, &RadioButton3})
        command->SetEnabled(false);
}

// Screen readers name each box by its label and the rest by their hints or their pages.
void TMainForm::NameForScreenReaders() {
    // The label as read: no blanks after it.
    auto label = [](MainControl control) {
        std::string text = MainLayout(control).text;
        return text.substr(0, text.find_last_not_of(' ') + 1);
    };
    winui::SetAccessibleName(FileEdt.hwnd(), label(C::Label24));
    for (HWND size : {ComboBox1.hwnd(), ComboBox1.EditHandle()})
        winui::SetAccessibleName(size, label(C::GroupBox1));
    winui::SetAccessibleName(ArchivosList.hwnd(), kMainColumns[0].header);
    winui::SetAccessibleName(Memo3.hwnd(), Paginas.TabCaption(1));
    winui::SetAccessibleName(Memo4.hwnd(), MainLayout(C::Memo4).hint);
}

void TMainForm::WireEvents() {
    OnShow = [this] { FormShow(); };
    OnDpiChanged = [this] { LayOut(); };
    OnCloseQuery = [this] { return FormCloseQuery(); };
    AcceptDroppedFiles([this](const std::vector<std::string>& files) { FormDropFiles(files); });
    Paginas.OnTabChanged = [this] { PaginasTabChanged(); };
    for (winui::Container* area : std::initializer_list<winui::Container*>{&Paginas, &Panel4, &Panel5, &Panel6})
        area->OnMouseMove = [this](int, int) { Panel4MouseMove(); };
    Panel4.OnContextMenu = [this](HWND child, int x, int y) {
        if (child != ArchivosList.hwnd())
            return;
        if (x == -1 && y == -1) {
            // From the keyboard: under the list's top left corner.
            RECT rect;
            GetWindowRect(ArchivosList.hwnd(), &rect);
            x = rect.left + Scale(8);
            y = rect.top + Scale(24);
        }
        PopupMenu1.Popup(hwnd_, x, y);
    };
    FileEdt.OnChange = [this] { FileEdtChange(); };
    FileEdt.OnKeyPress = [this](char& key) { FileEdtKeyPress(key); };
    FindFileBtn.OnClick = [this] { FindFileBtnClick(); };
    ComboBox1.OnClick = [this] { ComboBox1Click(); };
    ComboBox1.OnKeyPress = [this](char& key) { FileEdtKeyPress(key); };
    for (winui::RadioButton* unit : {&RadioButton1, &RadioButton2, &RadioButton3})
        unit->OnClick = [this](winui::RadioButton& sender) { RadioButton1Click(sender); };
    AddBtn.OnClick = [this] { AddBtnClick(); };
    ClearListBtn.OnClick = [this] { ClearListBtnClick(); };
    SplitBtn.OnClick = [this] { SplitBtnClick(); };
    CloseBtn.OnClick = [this] { CloseBtnClick(); };
    ArchivosList.OnInsert = [this](int item) { ArchivosListInsert(item); };
    ArchivosList.OnDeletion = [this](int item, int count) { ArchivosListDeletion(item, count); };
    ArchivosList.OnKeyDown = [this](WORD key) { ArchivosListKeyDown(key); };
    MailLbl.OnClick = [this] { Label9Click(); };
    WebLbl.OnClick = [this] { Label11Click(); };
    MailLbl.OnMouseMove = [this](int, int) { MailLblMouseMove(MailLbl); };
    WebLbl.OnMouseMove = [this](int, int) { MailLblMouseMove(WebLbl); };
}

// The window is shown for the first time: the file-open dialog starts in the program's own folder.
void TMainForm::FormShow() {
    // The program may live deeper than the classic limit: grow the buffer until the whole path fits.
    std::wstring path(MAX_PATH, L'\0');
    DWORD length = 0;
    while ((length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()))) >= path.size() &&
           path.size() < 32768)
        path.resize(path.size() * 2);
    path.resize(length);
    std::string folder = winui::Narrow(path);
    size_t slash = folder.find_last_of("\\/");
    OpenDialog1.InitialDir = slash == std::string::npos ? std::string() : folder.substr(0, slash);
    // The tab strip takes the keyboard first, as the page's Tab order begins there.
    SetFocus(Paginas.hwnd());
    if (!FStartFiles.empty())
        PostMessageW(hwnd_, kTakeStartFiles, 0, 0);
}

// The active tab changed: show its page alone.
void TMainForm::PaginasTabChanged() {
    int tab = Paginas.ActiveTab();
    Panel4.SetVisible(tab == 0);
    Panel5.SetVisible(tab == 1);
    Panel6.SetVisible(tab == 2);
}

// The next or the previous page, round the end. The focus, when it was on the page that goes, goes to the first
// control of the new one.
void TMainForm::TurnPage(int step) {
    HWND focus = GetFocus();
    bool onPage = false;
    for (winui::Panel* page : {&Panel4, &Panel5, &Panel6})
        onPage = onPage || (focus && page->Visible() && IsChild(page->hwnd(), focus));
    int count = Paginas.TabCount();
    Paginas.SetActiveTab(((Paginas.ActiveTab() + step) % count + count) % count);
    if (onPage)
        if (HWND first = winui::NextInTabOrder(hwnd_, Paginas.hwnd(), false); first && first != Paginas.hwnd())
            winui::FocusControl(first);
}

// The mail link was clicked: a new message to the maker in the system's mail program.
void TMainForm::Label9Click() {
    std::string link = std::string("mailto:") + maker::kMail + "?subject=Fragmo_XL";
    ShellExecuteW(hwnd_, L"Open", winui::Widen(link).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

// The web link was clicked: the maker's page in the system's browser.
void TMainForm::Label11Click() {
    ShellExecuteW(hwnd_, L"Open", winui::Widen(maker::kWebPage).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

// The pointer moved over a link.
void TMainForm::MailLblMouseMove(winui::Label& Sender) {
    HighlightLink(Sender);
}

void TMainForm::HighlightLink(winui::Label& Link) {
    if (Link.TextColour() == kLinkPurple)
        return;
    Link.SetTextColour(kLinkPurple);
    Link.SetFont("MS Sans Serif", 8, winui::kFontUnderline);
}

void TMainForm::SetLinkPlain(winui::Label& link) {
    link.SetTextColour(kLinkBlue);
    link.SetFont("MS Sans Serif", 8);
}

// The pointer moved over the window's free area, the tab strip or a page: both links plain again.
void TMainForm::Panel4MouseMove() {
    for (winui::Label* link : {&MailLbl, &WebLbl})
        if (link->TextColour() != kLinkBlue)
            SetLinkPlain(*link);
}

void TMainForm::CloseBtnClick() {
    Close();
}

bool TMainForm::FormCloseQuery() {
    if (!FRunOn)
        return true;
    FCloseAfterRun = true;
    if (FStopRun)
        FStopRun();
    return false;
}

bool TMainForm::PreTranslateMessage(MSG& msg) {
    // Ctrl+Tab and Ctrl+Shift+Tab turn the pages from anywhere on the window.
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_TAB && (GetKeyState(VK_CONTROL) & 0x8000) &&
        !(GetKeyState(VK_MENU) & 0x8000)) {
        TurnPage((GetKeyState(VK_SHIFT) & 0x8000) ? -1 : 1);
        return true;
    }
    bool enter = (msg.message == WM_KEYDOWN || msg.message == WM_CHAR) && msg.wParam == VK_RETURN;
    if (enter && (msg.hwnd == FileEdt.hwnd() || msg.hwnd == ComboBox1.EditHandle()))
        return false;
    return Form::PreTranslateMessage(msg);
}

LRESULT TMainForm::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == kTakeStartFiles) {
        TakeStartFiles();
        return 0;
    }
    if (msg == WM_MOUSEMOVE)
        Panel4MouseMove();
    return Form::HandleMessage(msg, wParam, lParam);
}
