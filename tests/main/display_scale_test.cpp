// The main window (each of its pages) and the progress dialog at the display scales people use. A program takes
// its DPI when it starts, so each scale runs in a copy of this test program started at that scale; there the
// windows are made and measured against the layout tables, which give every place at 96 dpi:
// - every control's rectangle is its row scaled, within one pixel; labels sized to their text and the height of
//   the combo box follow the font instead;
// - every text fits its control, measured with the control's own font;
// - no two controls overlap that stand apart at 96 dpi.
// A window that is told it moved to a screen of another DPI must then look as one started there.
#include <gtest/gtest.h>

#include "common/Dpi.h"
#include "display_scale.h"
#include "maker.h"
#include "main_window_fixture.h"
#include "splitter/Main/MainLayout.h"
#include "splitter/Partir/Partir.h"
#include "splitter/Partir/PartirLayout.h"
#include "winui/Hint.h"
#include "winui/Utf8.h"

#include <windows.h>

#include <commctrl.h>

#include <cstdlib>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

using main_test::MainWindowTest;
using main_test::Settle;
using C = MainControl;

// Carries the DPI from the copy that starts the others to each copy it starts. It is set only
// around CreateProcessW in AtEachScale and cleared right after, so the starting program's own
// later cases still read 0 here.
constexpr wchar_t kScaleVariable[] = L"FRAGMO_TEST_SCALE";

// The DPI this copy was started to check at, or 0 in the copy that starts the others.
UINT ScaleOfThisCopy() {
    wchar_t value[16] = {};
    // GetEnvironmentVariableW returns 0 when the variable is absent, which marks the copy that
    // starts the others.
    if (!GetEnvironmentVariableW(kScaleVariable, value, 16))
        return 0;
    // Parses the value as decimal, so "144" gives 144. Text that is not a number gives 0, and the
    // copy then behaves as the starting one.
    return static_cast<UINT>(wcstoul(value, nullptr, 10));
}

// Formats a rectangle for failure messages as "(left,top)-(right,bottom)", for example
// "(8,30)-(200,51)".
std::string Show(const RECT& r) {
    std::ostringstream out;
    out << "(" << r.left << "," << r.top << ")-(" << r.right << "," << r.bottom << ")";
    return out.str();
}

// A window's rectangle in the client coordinates of `parent`.
RECT RectIn(HWND window, HWND parent) {
    RECT rect{};
    GetWindowRect(window, &rect);
    // A null source means screen coordinates, and the count of 2 maps both corners of the RECT.
    // The result is in the same frame as the layout row, which is relative to that parent.
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// Allows one pixel either way for rounding in scaling. For example, 151 against 150 passes and 152
// against 150 fails. It is written as two differences, so no absolute value is needed.
bool Near(int a, int b) {
    return a - b <= 1 && b - a <= 1;
}

// Text as drawn on one line in the font the control gives for itself.
SIZE TextSize(HWND control, const std::string& text, HFONT font = nullptr) {
    // With no font given, the control is asked for its own. If it answers with none, the stock
    // DEFAULT_GUI_FONT is used, which is the font such a control draws with.
    if (!font)
        font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
    HDC dc = GetDC(control);
    HGDIOBJ old = SelectObject(dc, font ? font : GetStockObject(DEFAULT_GUI_FONT));
    const std::wstring wide = winui::Widen(text);
    RECT rect{0, 0, 0, 0};
    // With DT_CALCRECT, DrawTextW draws nothing and only grows the empty rectangle to the text's
    // extent. DT_SINGLELINE keeps the width as the whole text on one line.
    DrawTextW(dc, wide.c_str(), static_cast<int>(wide.size()), &rect, DT_CALCRECT | DT_SINGLELINE);
    // The old object goes back into the DC before it is released, so the control's DC is left as
    // it was found.
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    return SIZE{rect.right - rect.left, rect.bottom - rect.top};
}

SIZE ClientSize(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    // A client rectangle always starts at (0,0), so right and bottom are the width and the height.
    return SIZE{client.right, client.bottom};
}

// How a control's size is set: by the layout, or in part by its font.
enum class Sized { ByLayout, ByText, HeightByFont };

// One control as measured: its window, the window its layout row is relative to, and the rectangles.
struct Placed {
    const char* name;
    HWND window;
    RECT design; // at 96 dpi
    RECT actual; // in the row's parent
    HWND parent;
    Sized sized;
    bool shows; // on the page shown, or in the dialog as it shows
};

// Which edges are compared depends on Sized. ByLayout checks all four edges. HeightByFont checks
// all but the bottom. ByText checks only the top-left corner, since the label's width and height
// come from its text.
void CheckPlaces(const std::vector<Placed>& controls, UINT dpi) {
    for (const Placed& c : controls) {
        const RECT& a = c.actual;
        // The 96-dpi design rectangle is passed back as position and size, and scaled to this DPI
        // for the comparison.
        const RECT expected = dpi::ScaleBounds(c.design.left, c.design.top, c.design.right - c.design.left,
                                               c.design.bottom - c.design.top, dpi);
        bool ok = Near(a.left, expected.left) && Near(a.top, expected.top);
        if (c.sized != Sized::ByText)
            ok = ok && Near(a.right, expected.right);
        if (c.sized == Sized::ByLayout)
            ok = ok && Near(a.bottom, expected.bottom);
        EXPECT_TRUE(ok) << c.name << " at " << dpi << " dpi is " << Show(a) << ", its layout scaled " << Show(expected);
    }
    // Controls of one parent that stand apart at 96 dpi stand apart here too.
    for (size_t i = 0; i < controls.size(); ++i)
        for (size_t j = i + 1; j < controls.size(); ++j) {
            // Each unordered pair is visited once, because j starts after i.
            const Placed &a = controls[i], &b = controls[j];
            // Only siblings of one parent share coordinates. A hidden control cannot be seen
            // overlapping anything, so pairs where either control is hidden are skipped.
            if (a.parent != b.parent || !a.shows || !b.shows)
                continue;
            RECT overlap;
            // Controls whose design rectangles already meet at 96 dpi are meant to overlap, so
            // only pairs that are apart in the layout are held to it.
            if (IntersectRect(&overlap, &a.design, &b.design))
                continue;
            EXPECT_FALSE(IntersectRect(&overlap, &a.actual, &b.actual))
                << a.name << " " << Show(a.actual) << " overlaps " << b.name << " " << Show(b.actual) << " at " << dpi
                << " dpi";
        }
}

// A text fits a box of `room` when drawn in `control`'s font.
void ExpectFits(const char* what, HWND control, const std::string& text, SIZE room, HFONT font = nullptr) {
    // Measures in the control's font unless a font is given, as the title check does with the
    // caption font.
    const SIZE need = TextSize(control, text, font);
    EXPECT_LE(need.cx, room.cx) << what << ": \"" << text << "\" needs " << need.cx << " pixels across, has "
                                << room.cx;
    EXPECT_LE(need.cy, room.cy) << what << ": \"" << text << "\" needs " << need.cy << " pixels down, has " << room.cy;
}

const char* MainControlName(MainControl control) {
    // This array is indexed by the MainControl value, so its order follows the enum's. The
    // static_assert fails the build when the counts differ.
    const char* names[] = {
        "MainForm",
        "Paginas",
        "Panel4",
        "Panel5",
        "Panel6",
        "GDSLabel2",
        "GDSLabel",
        "ImageBevel",
        "GDSStdImage",
        "Label24",
        "FileEdt",
        "FindFileBtn",
        "GroupBox1",
        "ComboBox1",
        "RadioButton1",
        "RadioButton2",
        "RadioButton3",
        "GroupBox2",
        "OriginalFileSizeLbl",
        "Bevel1",
        "AddBtn",
        "ClearListBtn",
        "SplitBtn",
        "CloseBtn",
        "ArchivosList",
        "Bevel2",
        "Memo3",
        "Memo4",
        "Panel7",
        "JoinFileLbl",
        "JoinFileEdt",
        "JoinFindBtn",
        "JoinFoundBox",
        "JoinNameCap",
        "JoinNameLbl",
        "JoinCountCap",
        "JoinCountLbl",
        "JoinTotalCap",
        "JoinTotalLbl",
        "JoinPartCap",
        "JoinPartLbl",
        "JoinCheckCap",
        "JoinCheckLbl",
        "JoinProblemsCap",
        "JoinProblemsLbl",
        "JoinDestLbl",
        "JoinDestEdt",
        "JoinDestBtn",
        "JoinBevel",
        "JoinBtn",
        "MailLbl",
        "WebLbl",
        "StatusBar1",
    };
    static_assert(std::size(names) == static_cast<size_t>(C::StatusBar1) + 1);
    return names[static_cast<size_t>(control)];
}

// Tells a window it moved to a screen of `dpi`, with the rectangle the system suggests: its place, and its
// frame at that DPI around its client area scaled.
void SendDpiChanged(HWND window, UINT dpi, int clientWidth, int clientHeight) {
    // Starts from the 96-dpi client size scaled to the new DPI; the frame is added around it next.
    RECT rect{0, 0, dpi::Scale(clientWidth, dpi), dpi::Scale(clientHeight, dpi)};
    // Grows the rectangle by the window's frame at the new DPI, with its real style and extended
    // style. FALSE means there is no menu bar.
    dpi::AdjustWindowRect(&rect, static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE)), FALSE,
                          static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE)), dpi);
    RECT now{};
    GetWindowRect(window, &now);
    // Moves the suggested rectangle so its top-left corner is where the window now is. Only the
    // size changes, as when the system moves a window between screens.
    OffsetRect(&rect, now.left - rect.left, now.top - rect.top);
    // WM_DPICHANGED carries the horizontal and vertical DPI in the low and high words of wParam,
    // and the suggested rectangle in lParam.
    SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&rect));
}

class DisplayScaleTest : public MainWindowTest {
protected:
    UINT Dpi() const { return form->Dpi(); }
    int Scale(int v) const { return dpi::Scale(v, Dpi()); }

    // Returns the live window that a control's layout row is relative to. Any parent not listed is
    // the form itself.
    HWND ParentWindow(MainControl control) {
        switch (MainLayout(control).parent) {
            case C::Paginas:
                return form->Paginas.hwnd();
            case C::Panel4:
                return form->Panel4.hwnd();
            case C::Panel5:
                return form->Panel5.hwnd();
            case C::Panel6:
                return form->Panel6.hwnd();
            case C::Panel7:
                return form->Panel7.hwnd();
            case C::JoinFoundBox:
                return form->JoinFoundBox.hwnd();
            case C::GroupBox1:
                return form->GroupBox1.hwnd();
            case C::GroupBox2:
                return form->GroupBox2.hwnd();
            default:
                return form->hwnd();
        }
    }

    HWND WindowOf(MainControl control) {
        // This array is in MainControl order, like the names, so a control's value picks its
        // window.
        winui::Window* windows[] = {
            form.get(),
            &form->Paginas,
            &form->Panel4,
            &form->Panel5,
            &form->Panel6,
            &form->GDSLabel2,
            &form->GDSLabel,
            &form->ImageBevel,
            &form->GDSStdImage,
            &form->Label24,
            &form->FileEdt,
            &form->FindFileBtn,
            &form->GroupBox1,
            &form->ComboBox1,
            &form->RadioButton1,
            &form->RadioButton2,
            &form->RadioButton3,
            &form->GroupBox2,
            &form->OriginalFileSizeLbl,
            &form->Bevel1,
            &form->AddBtn,
            &form->ClearListBtn,
            &form->SplitBtn,
            &form->CloseBtn,
            &form->ArchivosList,
            &form->Bevel2,
            &form->Memo3,
            &form->Memo4,
            &form->Panel7,
            &form->JoinFileLbl,
            &form->JoinFileEdt,
            &form->JoinFindBtn,
            &form->JoinFoundBox,
            &form->JoinNameCap,
            &form->JoinNameLbl,
            &form->JoinCountCap,
            &form->JoinCountLbl,
            &form->JoinTotalCap,
            &form->JoinTotalLbl,
            &form->JoinPartCap,
            &form->JoinPartLbl,
            &form->JoinCheckCap,
            &form->JoinCheckLbl,
            &form->JoinProblemsCap,
            &form->JoinProblemsLbl,
            &form->JoinDestLbl,
            &form->JoinDestEdt,
            &form->JoinDestBtn,
            &form->JoinBevel,
            &form->JoinBtn,
            &form->MailLbl,
            &form->WebLbl,
            &form->StatusBar1,
        };
        static_assert(std::size(windows) == static_cast<size_t>(C::StatusBar1) + 1);
        return windows[static_cast<size_t>(control)]->hwnd();
    }

    // Four labels take their size from their text, and the combo box takes its height from its
    // font. Every other control must match its row on all four edges.
    static Sized SizedOf(MainControl control) {
        switch (control) {
            case C::Label24:
            case C::OriginalFileSizeLbl:
            case C::MailLbl:
            case C::WebLbl:
                return Sized::ByText;
            case C::ComboBox1:
                return Sized::HeightByFont;
            default:
                return Sized::ByLayout;
        }
    }

    // The window as it shows its active page.
    void CheckMainWindow(const std::string& page) {
        SCOPED_TRACE("page " + page);
        const UINT dpi = Dpi();
        const SIZE client = ClientSize(form->hwnd());
        // The client area must be the 96-dpi size scaled to this DPI, within a pixel each way.
        EXPECT_TRUE(Near(client.cx, Scale(kMainClientWidth)) && Near(client.cy, Scale(kMainClientHeight)))
            << "client " << client.cx << " x " << client.cy << " at " << dpi << " dpi";

        std::vector<Placed> controls;
        // Starts after MainForm, since the form itself is judged by its client size above.
        for (int i = static_cast<int>(C::Paginas); i <= static_cast<int>(C::StatusBar1); ++i) {
            const auto control = static_cast<MainControl>(i);
            const MainLayoutRow& row = MainLayout(control);
            const HWND parent = ParentWindow(control);
            controls.push_back({MainControlName(control), WindowOf(control),
                                RECT{row.left, row.top, row.left + row.width, row.top + row.height},
                                RectIn(WindowOf(control), parent), parent, SizedOf(control),
                                IsWindowVisible(WindowOf(control)) != FALSE});
        }
        CheckPlaces(controls, dpi);

        // Texts, each in its control's font.
        for (winui::Label* label : {&form->Label24, &form->OriginalFileSizeLbl, &form->MailLbl, &form->WebLbl,
                                    &form->GDSLabel2, &form->GDSLabel})
            if (IsWindowVisible(label->hwnd()))
                ExpectFits("label", label->hwnd(), label->Text(), ClientSize(label->hwnd()));
        for (winui::RadioButton* unit : {&form->RadioButton1, &form->RadioButton2, &form->RadioButton3})
            if (IsWindowVisible(unit->hwnd())) {
                // The round box and the gap before the text.
                SIZE room = ClientSize(unit->hwnd());
                room.cx -= Scale(13) + Scale(4);
                ExpectFits("unit", unit->hwnd(), unit->Text(), room);
            }
        for (winui::GroupBox* group : {&form->GroupBox1, &form->GroupBox2})
            if (IsWindowVisible(group->hwnd())) {
                SIZE room = ClientSize(group->hwnd());
                // Leaves a margin of 8 at 96 dpi on each side of the group box's caption.
                room.cx -= 2 * Scale(8);
                ExpectFits("group", group->hwnd(), group->Text(), room);
            }
        for (winui::FlatButton* button : {&form->AddBtn, &form->ClearListBtn, &form->SplitBtn, &form->CloseBtn})
            if (IsWindowVisible(button->hwnd())) {
                SIZE room = ClientSize(button->hwnd());
                const SIZE glyph = button->GlyphSize();
                // The glyph must fit the button's height.
                EXPECT_LE(glyph.cy, room.cy) << button->Text();
                // A button without a glyph (width 0) keeps its whole width for the text. One with
                // a glyph also loses a scaled gap of 4.
                room.cx -= glyph.cx + (glyph.cx ? Scale(4) : 0);
                ExpectFits("button", button->hwnd(), button->Text(), room);
            }
        if (IsWindowVisible(form->ComboBox1.hwnd())) {
            RECT box{};
            GetClientRect(form->ComboBox1.hwnd(), &box);
            // Takes the room for a preset's text as the combo box's width, less the width of a
            // vertical scroll bar at this DPI (used as the drop-down arrow) and a margin.
            const SIZE room{box.right - dpi::Metric(SM_CXVSCROLL, dpi) - Scale(4), box.bottom};
            for (int i = 0; i < form->ComboBox1.ItemCount(); ++i) {
                wchar_t item[128] = {};
                // Reads each preset's text from the list, as the user sees it when the box drops
                // down.
                SendMessageW(form->ComboBox1.hwnd(), CB_GETLBTEXT, static_cast<WPARAM>(i),
                             reinterpret_cast<LPARAM>(item));
                ExpectFits("preset", form->ComboBox1.hwnd(), winui::Narrow(item), room);
            }
        }
        for (int tab = 0; tab < form->Paginas.TabCount(); ++tab) {
            const RECT rect = form->Paginas.TabRect(tab);
            // The tab strip's height must be the control's 96-dpi constant scaled to this DPI.
            EXPECT_EQ(form->Paginas.StripHeight(), Scale(winui::TabControl::kStripHeight));
            // The tab's caption is picked by tab index from the four page names.
            const std::string captions[] = {"Programa", "Unir", "Ayuda", "Historia"};
            ExpectFits("tab", form->Paginas.hwnd(), captions[tab],
                       SIZE{rect.right - rect.left - Scale(4), rect.bottom - rect.top - Scale(2)});
        }
        if (IsWindowVisible(form->ArchivosList.hwnd())) {
            auto header = reinterpret_cast<HWND>(SendMessageW(form->ArchivosList.hwnd(), LVM_GETHEADER, 0, 0));
            for (size_t i = 0; i < std::size(kMainColumns); ++i) {
                RECT rect{};
                SendMessageW(header, HDM_GETITEMRECT, i, reinterpret_cast<LPARAM>(&rect));
                // Each list column's width must be its 96-dpi width scaled, within a pixel.
                EXPECT_TRUE(Near(rect.right - rect.left, Scale(kMainColumns[i].width)))
                    << "column " << i << " is " << rect.right - rect.left << " wide";
                // The header text gets the column width less a scaled margin of 6.
                ExpectFits("column", header, kMainColumns[i].header,
                           SIZE{rect.right - rect.left - Scale(6), rect.bottom - rect.top});
            }
        }
        HWND bar = form->StatusBar1.hwnd();
        int right = 0;
        for (int i = 0; i < form->StatusBar1.PanelCount(); ++i) {
            RECT rect{};
            SendMessageW(bar, SB_GETRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&rect));
            if (i + 1 < form->StatusBar1.PanelCount()) {
                // The 96-dpi widths are summed before scaling, so each panel's right edge is the
                // scaled running total. For example, widths of 100 and 150 put panel 1's end at
                // Scale(250), not at Scale(100) + Scale(150). The last panel is skipped, since it
                // has no width of its own to check.
                right += kMainPanels[i].width;
                // Accepts the right edge either within a pixel of the scaled total or two pixels
                // short of it.
                EXPECT_TRUE(Near(rect.right, Scale(right)) || Near(rect.right + 2, Scale(right)))
                    << "panel " << i << " ends at " << rect.right << ", its layout scaled at " << Scale(right);
            }
            ExpectFits("panel", bar, form->StatusBar1.PanelText(i),
                       SIZE{rect.right - rect.left - Scale(4), rect.bottom - rect.top});
        }
        // An ASSERT inside one of these helpers returns only from that helper, so the other two
        // checks still run.
        CheckPictures();
        CheckFonts();
        CheckTitle();
    }

    // The fonts are made for the window's DPI: the window's own, the banner's, the links' and the hints'.
    void CheckFonts() {
        auto height = [](HFONT font) {
            LOGFONTW face{};
            GetObjectW(font, sizeof face, &face);
            // lfHeight is the font's height in the logical units it was made with. This is the
            // value compared against the height dpi::FontHeight gives for a point size at this
            // DPI.
            return face.lfHeight;
        };
        EXPECT_EQ(height(form->FontHandle()), dpi::FontHeight(8, Dpi()));
        EXPECT_EQ(height(form->GDSLabel.CurrentFont()), dpi::FontHeight(20, Dpi()));
        EXPECT_EQ(height(form->WebLbl.CurrentFont()), dpi::FontHeight(8, Dpi()));
        // The hint window is found through the button it serves. Its font must also be the 8-point
        // font at this DPI.
        EXPECT_EQ(height(reinterpret_cast<HFONT>(
                      SendMessageW(winui::Hint::Instance().WindowOf(form->FindFileBtn.hwnd()), WM_GETFONT, 0, 0))),
                  dpi::FontHeight(8, Dpi()));
    }

    // The pictures drawn at the scale nearest to the DPI: the globe, the buttons' and the list's.
    void CheckPictures() {
        // Turns the picture scale into a DPI by taking 96/100 of it; a value of 150 gives 144.
        // Pictures are measured at that DPI rather than the window's.
        const auto pictureDpi = static_cast<UINT>(MulDiv(dpi::PictureScale(Dpi()), 96, 100));
        BITMAP globe{};
        ASSERT_TRUE(GetObjectW(form->GDSStdImage.Picture(), sizeof globe, &globe));
        // The globe measures 169 by 144 at 96 dpi.
        EXPECT_EQ(globe.bmWidth, dpi::Scale(169, pictureDpi));
        EXPECT_EQ(globe.bmHeight, dpi::Scale(144, pictureDpi));
        for (winui::FlatButton* button : {&form->FindFileBtn, &form->AddBtn, &form->ClearListBtn, &form->CloseBtn}) {
            const SIZE glyph = button->GlyphSize();
            EXPECT_TRUE(glyph.cx == dpi::Scale(16, pictureDpi) && glyph.cy == dpi::Scale(16, pictureDpi))
                << button->HintText() << button->Text() << ": " << glyph.cx << " x " << glyph.cy;
        }
        EXPECT_EQ(form->ImageList1.Width(), dpi::Scale(16, pictureDpi));
        // The list's image list holds two images. The list view must use this very handle for its
        // small icons.
        EXPECT_EQ(form->ImageList1.Count(), 2);
        EXPECT_EQ(
            reinterpret_cast<HIMAGELIST>(SendMessageW(form->ArchivosList.hwnd(), LVM_GETIMAGELIST, LVSIL_SMALL, 0)),
            form->ImageList1.Handle());
    }

    // The maker's tag at the end of the title shows whole in the title bar.
    void CheckTitle() {
        NONCLIENTMETRICSW metrics{};
        ASSERT_TRUE(dpi::NonClientMetrics(&metrics, Dpi()));
        // The caption font is made from the nonclient metrics at this DPI, and it is deleted once
        // the title has been measured.
        HFONT font = CreateFontIndirectW(&metrics.lfCaptionFont);
        RECT window{};
        GetWindowRect(form->hwnd(), &window);
        // The title's room is the window width less three caption buttons, the small icon and a
        // scaled margin of 8.
        const int room = (window.right - window.left) - 3 * dpi::Metric(SM_CXSIZE, Dpi()) -
                         dpi::Metric(SM_CXSMICON, Dpi()) - Scale(8);
        const std::string title = form->Text();
        EXPECT_NE(title.find(std::string("[ ") + maker::kLabel + " ]"), std::string::npos) << title;
        // A run of ten spaces must come before the tag, so it shows at the right end of the title
        // bar.
        EXPECT_NE(title.find("          "), std::string::npos) << "the tag is no longer pushed right: " << title;
        // The height of 1000 leaves only the width to be tested.
        ExpectFits("title", form->hwnd(), title, SIZE{room, 1000}, font);
        DeleteObject(font);
    }

    void CheckAllPages() {
        const char* pages[] = {"Programa", "Unir", "Ayuda", "Historia"};
        for (int tab = 0; tab < 4; ++tab) {
            // Each of the four pages is made active and left to settle before it is measured, so
            // visibility and placement are those of that page.
            form->Paginas.SetActiveTab(tab);
            Settle();
            CheckMainWindow(pages[tab]);
        }
    }

    // The progress dialog over this window, measured before any run.
    void CheckProgressDialog(TPartirFrm& dialog, UINT dpi) {
        SCOPED_TRACE("progress dialog");
        EXPECT_EQ(dialog.Dpi(), dpi);
        const SIZE client = ClientSize(dialog.hwnd());
        EXPECT_TRUE(Near(client.cx, dpi::Scale(kPartirClientWidth, dpi)) &&
                    Near(client.cy, dpi::Scale(kPartirClientHeight, dpi)))
            << "client " << client.cx << " x " << client.cy;
        // This array and the names below are indexed by the PartirControl value of each layout
        // row, so their order follows that enum's.
        winui::Window* windows[] = {&dialog.Bevel1,          &dialog.Label1,        &dialog.PB1,
                                    &dialog.ResumeThreadBtn, &dialog.StopThreadBtn, &dialog.TerminateThreadBtn};
        const char* names[] = {"Bevel1", "Label1", "PB1", "ResumeThreadBtn", "StopThreadBtn", "TerminateThreadBtn"};
        std::vector<Placed> controls;
        for (const PartirLayoutRow* row = PartirLayoutBegin(); row != PartirLayoutEnd(); ++row) {
            const auto i = static_cast<size_t>(row->control);
            controls.push_back({names[i], windows[i]->hwnd(),
                                RECT{row->left, row->top, row->left + row->width, row->top + row->height},
                                RectIn(windows[i]->hwnd(), dialog.hwnd()), dialog.hwnd(),
                                row->control == PartirControl::Label1 ? Sized::ByText : Sized::ByLayout,
                                windows[i]->Visible()});
        }
        CheckPlaces(controls, dpi);
        ExpectFits("label", dialog.Label1.hwnd(), dialog.Label1.Text(), ClientSize(dialog.Label1.hwnd()));
        // "Total:" ends before the bar begins.
        EXPECT_LE(RectIn(dialog.Label1.hwnd(), dialog.hwnd()).right, RectIn(dialog.PB1.hwnd(), dialog.hwnd()).left);
        // Each picture is drawn at the scale nearest to the DPI and fits its button.
        const int picture = dpi::Scale(16, static_cast<UINT>(MulDiv(dpi::PictureScale(dpi), 96, 100)));
        for (winui::FlatButton* button : {&dialog.StopThreadBtn, &dialog.ResumeThreadBtn, &dialog.TerminateThreadBtn}) {
            const SIZE glyph = button->GlyphSize();
            const SIZE room = ClientSize(button->hwnd());
            // Glyphs are drawn at the picture scale, not the dialog's DPI.
            EXPECT_EQ(glyph.cx, picture);
            EXPECT_EQ(glyph.cy, picture);
            EXPECT_TRUE(glyph.cx <= room.cx && glyph.cy <= room.cy);
        }
    }
};

} // namespace

// Runs in the copies of this program that AtEachScale starts, one per scale.
TEST_F(DisplayScaleTest, StartedAtAScaleTheWindowsFollowTheLayout) {
    const UINT scale = ScaleOfThisCopy();
    if (!scale)
        GTEST_SKIP() << "runs in the copies started at each scale";
    // The copy's scale must have taken effect before anything is measured. If it has not, nothing
    // further in this copy is meaningful, so the case stops.
    ASSERT_EQ(dpi::ForWindow(form->hwnd()), scale) << "the program did not start at the scale asked for";
    ASSERT_EQ(Dpi(), scale);
    CheckAllPages();
    // The dialog is made over the form and its list, and is checked before any run starts.
    TPartirFrm dialog(*form, form->ArchivosList, {});
    CheckProgressDialog(dialog, scale);
}

TEST_F(DisplayScaleTest, MovedFrom96To144DpiTheWindowsLookAsStartedThereAndKeepTheirState) {
    if (ScaleOfThisCopy())
        GTEST_SKIP() << "runs in the program started by the tests";
    // Only the program started by the tests runs at 96 dpi, so the move always goes from 96 to
    // 144.
    ASSERT_EQ(Dpi(), 96u) << "the tests start at 96 dpi";
    // A picked file, a part size, an entry in the list, selected, and the last page shown.
    const std::string path = main_test::MakeFile(dir, "datos.bin", 5000);
    Pick(path);
    TypeSize("1000");
    Add();
    ASSERT_EQ(form->ArchivosList.RowCount(), 1);
    form->ArchivosList.SetSelectedIndex(0);
    form->Paginas.SetActiveTab(TMainForm::kHistoriaPage);
    Settle();
    // The texts, the status panels, the list row and the command state are all taken before the
    // move, so each can be compared after it.
    const std::string file = form->FileEdt.Text(), size = form->ComboBox1.Text(),
                      original = form->OriginalFileSizeLbl.Text(), panel0 = Panel(0), panel1 = Panel(1),
                      row = form->ArchivosList.Caption(0), parts = form->ArchivosList.SubItem(0, 2);
    const main_test::Commands commands = State();

    // Only the message is sent. The window must rebuild its fonts, pictures and places at 144 dpi
    // by itself.
    SendDpiChanged(form->hwnd(), 144, kMainClientWidth, kMainClientHeight);
    Settle();
    EXPECT_EQ(Dpi(), 144u);
    EXPECT_EQ(form->Paginas.ActiveTab(), TMainForm::kHistoriaPage);
    // Only Panel6 may show, the panel of the page kept active, and the other pages' panels stay
    // hidden.
    EXPECT_TRUE(form->Panel6.Visible() && !form->Panel4.Visible() && !form->Panel5.Visible() &&
                !form->Panel7.Visible());
    EXPECT_EQ(form->FileEdt.Text(), file);
    EXPECT_EQ(form->ComboBox1.Text(), size);
    EXPECT_EQ(form->OriginalFileSizeLbl.Text(), original);
    EXPECT_EQ(Panel(0), panel0);
    EXPECT_EQ(Panel(1), panel1);
    EXPECT_EQ(form->ArchivosList.RowCount(), 1);
    EXPECT_EQ(form->ArchivosList.Caption(0), row);
    EXPECT_EQ(form->ArchivosList.SubItem(0, 2), parts);
    EXPECT_EQ(form->ArchivosList.SelectedIndex(), 0);
    EXPECT_EQ(State(), commands);
    // After the move, every page is held to the same checks as in a copy started at 144 dpi.
    CheckAllPages();

    // The dialog is made at 96 dpi and then told it moved, so both paths of the dialog are
    // covered: started at a scale, and moved to one.
    TPartirFrm dialog(*form, form->ArchivosList, {});
    SendDpiChanged(dialog.hwnd(), 144, kPartirClientWidth, kPartirClientHeight);
    Settle();
    CheckProgressDialog(dialog, 144);
}

// Starts a copy of this program at each scale, which runs StartedAtAScaleTheWindowsFollowTheLayout there.
class AtEachScale : public ::testing::TestWithParam<UINT> {};

TEST_P(AtEachScale, TheMainWindowAndTheProgressDialogFollowTheLayout) {
    if (ScaleOfThisCopy())
        GTEST_SKIP() << "runs in the program started by the tests";
    const UINT scale = GetParam();
    // Asks the display for this scale; the case stops if it could not be set.
    testsupport::DisplayScale displayScale(scale);
    ASSERT_TRUE(displayScale.ok());

    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    // The path is quoted so a folder with spaces still parses. The filter makes the copy run only
    // the case that measures at its scale.
    std::wstring command =
        std::wstring(L"\"") + self + L"\" --gtest_filter=DisplayScaleTest.StartedAtAScaleTheWindowsFollowTheLayout";
    // The child inherits this environment, because CreateProcessW gets a null environment block.
    // That is how the copy learns its scale.
    SetEnvironmentVariableW(kScaleVariable, std::to_wstring(scale).c_str());
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    // The copy writes to the same standard handles, so its failures appear in this program's
    // output.
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION process{};
    const BOOL started =
        CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process);
    // Cleared before anything else can fail, so later cases in this program do not take themselves
    // for a copy.
    SetEnvironmentVariableW(kScaleVariable, nullptr);
    ASSERT_TRUE(started) << GetLastError();
    // The copy ends by itself; one that hangs is ended, and fails the case.
    DWORD code = 1;
    // A copy gets 150 seconds to end. One that has not ended by then is terminated with status 3
    // and given up to 10 seconds more to go.
    if (WaitForSingleObject(process.hProcess, 150000) != WAIT_OBJECT_0) {
        TerminateProcess(process.hProcess, 3);
        WaitForSingleObject(process.hProcess, 10000);
        ADD_FAILURE() << "the copy at " << scale << " dpi did not end";
    }
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    // The copy exits with 0 only if all its checks passed, so any failure there fails this case.
    EXPECT_EQ(code, 0u) << "the windows at " << scale << " dpi: see the copy's output above";
}

// 96, 120, 144 and 192 dpi are 100, 125, 150 and 200 percent. The name generator makes each case's
// name the DPI, such as "144".
INSTANTIATE_TEST_SUITE_P(Dpi, AtEachScale, ::testing::Values(96u, 120u, 144u, 192u),
                         [](const ::testing::TestParamInfo<UINT>& scale) { return std::to_string(scale.param); });
