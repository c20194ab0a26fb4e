// The flat controls under real pointer input: buttons, labels, bevels, the timer, the hint window and the
// form's colour and font.
#include <gtest/gtest.h>

#include "key_input.h"
#include "mouse_input.h"
#include "ui_test_support.h"
#include "common/Dpi.h"
#include "winui/Application.h"
#include "winui/Bevel.h"
#include "winui/FlatButton.h"
#include "winui/FlatEdit.h"
#include "winui/Form.h"
#include "winui/Hint.h"
#include "winui/Label.h"
#include "winui/TabControl.h"
#include "winui/Timer.h"
#include "winui/Utf8.h"

#include <commctrl.h>

#include <memory>
#include <string>

using test_input::ClickAt;
using test_input::ClickCentre;
using test_input::MovePointerTo;
using test_input::PixelAt;
using test_support::PumpUntil;
using test_support::Settle;

namespace {

// The background colour given to every host form. Pixel checks compare against it to show that a
// control left an area unpainted, so these checks only tell something while it differs from the
// system highlight and shadow colours.
constexpr COLORREF kFormColour = RGB(200, 220, 240);

// The font set here, MS Sans Serif at 8 points, is why later tests expect a height of -11 at 96
// dpi: 8 × 96 / 72 ≈ 10.7, rounded to 11, and negative because LOGFONT gives a character height
// that way.
class HostForm : public winui::Form {
public:
    HostForm() {
        CreateForm("winui.TestHost", "host", WS_POPUP | WS_CAPTION | WS_CLIPCHILDREN, 0, 300, 200);
        SetColor(kFormColour);
        SetFont("MS Sans Serif", 8);
        // SWP_NOSIZE keeps the size from creation and only moves the form. HWND_TOP brings it
        // above other windows, so real pointer input sent at its controls lands on them.
        SetWindowPos(hwnd(), HWND_TOP, 100, 100, 0, 0, SWP_NOSIZE);
    }
};

// A 16 x 16 picture: magenta all round, a pure red square of 8 x 8 in the middle.
winui::Bitmap RedSquareGlyph(int states) {
    // The screen DC gives the display's colour format. CreateCompatibleBitmap on the fresh memory
    // DC would use that DC's default bitmap and give a monochrome picture.
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 16 * states, 16);
    HDC dc = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT all{0, 0, 16 * states, 16};
    winui::FillSolid(dc, all, RGB(255, 0, 255));
    winui::FillSolid(dc, RECT{4, 4, 12, 12}, RGB(255, 0, 0));
    // With two states the right half, x 16 to 31, gets a blue square in the same place within its
    // frame (4 to 11). A test can then tell which half is drawn.
    if (states == 2)
        winui::FillSolid(dc, RECT{20, 4, 28, 12}, RGB(0, 0, 255));
    // The old bitmap goes back into the DC before the DC is deleted. Otherwise the returned bitmap
    // would still be selected into a DC and could not be selected anywhere else.
    SelectObject(dc, old);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return winui::Bitmap(bitmap);
}

// Long enough for painting and queued input to come through.
constexpr int kPaintMs = 150;

class FlatControlsTest : public ::testing::Test {
protected:
    // Runs once, before any fixture object exists, and so before the member form's constructor
    // creates its window.
    static void SetUpTestSuite() { winui::Application::Instance().Initialize(); }
    void SetUp() override {
        form.Show();
        // Lets the form finish painting before any test reads pixels or sends input.
        Settle(kPaintMs);
    }
    // A new form is built for each test, so a colour or font one test changes does not carry into
    // the next.
    HostForm form;
};

TEST_F(FlatControlsTest, ButtonClicksOnceOnARealClickAndNeverWhenDisabled) {
    winui::FlatButton button;
    ASSERT_TRUE(button.Create(form.hwnd(), 20, 20, 80, 24, "Aceptar"));
    int clicks = 0;
    button.OnClick = [&] { ++clicks; };
    Settle(kPaintMs);

    ClickCentre(button.hwnd());
    // After the click arrives, the settle and the second check show that no duplicate click comes
    // in later.
    EXPECT_TRUE(PumpUntil([&] { return clicks == 1; }, 3000));
    Settle(kPaintMs);
    EXPECT_EQ(clicks, 1);

    // Pressed on the button, released outside it: no click.
    MovePointerTo(button.hwnd(), 40, 12);
    // The button is pressed here, and the release happens over the form at (250, 150), outside the
    // button.
    test_input::PressLeft(true);
    Settle(kPaintMs);
    MovePointerTo(form.hwnd(), 250, 150);
    test_input::PressLeft(false);
    Settle(kPaintMs);
    EXPECT_EQ(clicks, 1);

    button.SetEnabled(false);
    ClickCentre(button.hwnd());
    // BM_CLICK is sent as well as the real click, so neither path may fire OnClick while the
    // button is disabled.
    SendMessageW(button.hwnd(), BM_CLICK, 0, 0);
    Settle(kPaintMs);
    EXPECT_EQ(clicks, 1);
}

TEST_F(FlatControlsTest, ButtonIsHotWhileThePointerIsOverItAndDrawsARaisedEdge) {
    // The pointer is away before the button exists, so no move of an earlier test reaches it.
    MovePointerTo(form.hwnd(), 250, 150);
    Settle(kPaintMs);
    winui::FlatButton button;
    ASSERT_TRUE(button.Create(form.hwnd(), 20, 20, 80, 24, "Hot"));
    Settle(kPaintMs);
    EXPECT_FALSE(button.IsHot());
    // The corner pixel shows the form's colour, so no edge is drawn while the button is not hot.
    EXPECT_EQ(PixelAt(button.hwnd(), 0, 0), kFormColour) << "flat: no frame while the pointer is elsewhere";

    MovePointerTo(button.hwnd(), 40, 12);
    ASSERT_TRUE(PumpUntil([&] { return button.IsHot(); }, 3000));
    Settle(kPaintMs);
    // Once hot, the top-left corner takes the highlight colour of a raised edge.
    EXPECT_EQ(PixelAt(button.hwnd(), 0, 0), GetSysColor(COLOR_BTNHIGHLIGHT));

    MovePointerTo(form.hwnd(), 250, 150);
    EXPECT_TRUE(PumpUntil([&] { return !button.IsHot(); }, 3000));
}

TEST_F(FlatControlsTest, ButtonPictureIsDrawnWithMagentaLeftOutAndGreyWhenDisabled) {
    winui::FlatButton button;
    ASSERT_TRUE(button.Create(form.hwnd(), 20, 20, 36, 20, "", false));
    button.SetGlyph(RedSquareGlyph(1));
    MovePointerTo(form.hwnd(), 250, 150);
    Settle(kPaintMs);
    // The picture is centred: its pixel (8, 8) lies at (18, 10), its corner (0, 0) at (10, 2).
    EXPECT_EQ(PixelAt(button.hwnd(), 18, 10), RGB(255, 0, 0));
    // The corner of the picture is magenta, and the form's colour shows through there. For a 36 ×
    // 20 button the 16 × 16 picture sits at ((36-16)/2, (20-16)/2) = (10, 2).
    EXPECT_EQ(PixelAt(button.hwnd(), 10, 2), kFormColour);
    EXPECT_EQ(GetWindowLongW(button.hwnd(), GWL_STYLE) & WS_TABSTOP, 0);

    button.SetEnabled(false);
    Settle(kPaintMs);
    COLORREF disabled = PixelAt(button.hwnd(), 18, 10);
    EXPECT_NE(disabled, RGB(255, 0, 0));
    // Only red and green are compared. Equal channels rule out the pure red of the enabled
    // picture.
    EXPECT_EQ(GetRValue(disabled), GetGValue(disabled)) << "a grey";
    EXPECT_EQ(PixelAt(button.hwnd(), 10, 2), kFormColour);

    // The two-state picture takes its right half when disabled.
    button.SetGlyph(RedSquareGlyph(2), 2);
    Settle(kPaintMs);
    // Blue can only come from the right half of the two-state picture, so the disabled button
    // draws its second frame.
    EXPECT_EQ(PixelAt(button.hwnd(), 18, 10), RGB(0, 0, 255));
    button.SetEnabled(true);
    Settle(kPaintMs);
    EXPECT_EQ(PixelAt(button.hwnd(), 18, 10), RGB(255, 0, 0));
}

TEST_F(FlatControlsTest, CaptionAcceleratorClicksTheButtonThroughTheDialogKeys) {
    winui::FlatButton button;
    ASSERT_TRUE(button.Create(form.hwnd(), 20, 20, 80, 24, "&Guardar"));
    int clicks = 0;
    button.OnClick = [&] { ++clicks; };
    SetForegroundWindow(form.hwnd());
    Settle(kPaintMs);
    // Bit 29 of lParam is the context flag meaning Alt is held, so this message reads as Alt+G.
    // Lower-case 'g' has to match the accelerator marked by '&' in "&Guardar".
    MSG msg{form.hwnd(), WM_SYSCHAR, 'g', 0x20000000, 0, {}};
    EXPECT_TRUE(form.PreTranslateMessage(msg));
    Settle(kPaintMs);
    EXPECT_EQ(clicks, 1);
}

TEST_F(FlatControlsTest, ButtonHintIsRegisteredWithTheOneHintWindow) {
    auto first = std::make_unique<winui::FlatButton>();
    winui::FlatButton second;
    ASSERT_TRUE(first->Create(form.hwnd(), 20, 20, 80, 24, "Uno"));
    ASSERT_TRUE(second.Create(form.hwnd(), 120, 20, 80, 24, "Dos"));
    // The hint window outlives each test, so counts are taken relative to what earlier tests left
    // registered.
    int before = winui::Hint::Instance().Count();
    first->SetHint("Primero: año, видео, 日本語, 😀");
    second.SetHint("Segundo");
    HWND tip = winui::Hint::Instance().WindowOf(first->hwnd());
    EXPECT_EQ(winui::Hint::Instance().WindowOf(second.hwnd()), tip) << "one tip window for the form's DPI";
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(winui::Hint::Instance().Count(), before + 2);

    wchar_t text[80] = L"";
    TTTOOLINFOW tool{};
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    tool.hwnd = form.hwnd();
    // The tool is looked up with the form as its owner and the button's handle as its id.
    tool.uId = reinterpret_cast<UINT_PTR>(first->hwnd());
    tool.lpszText = text;
    // wParam gives the buffer size in characters, which matches the 80-element array.
    SendMessageW(tip, TTM_GETTEXTW, 80, reinterpret_cast<LPARAM>(&tool));
    EXPECT_EQ(winui::Narrow(text), "Primero: año, видео, 日本語, 😀") << "the hint keeps every character";

    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(tip, WM_GETFONT, 0, 0)), sizeof font, &font);
    EXPECT_STREQ(font.lfFaceName, L"MS Sans Serif");
    EXPECT_EQ(font.lfHeight, -11);

    // An empty hint removes the button's entry, and the count drops by one.
    second.SetHint("");
    EXPECT_EQ(winui::Hint::Instance().Count(), before + 1);
    first.reset();
    // The tip window's own tool count is compared with the count taken before both hints were set,
    // so destroying the first button removed its tool.
    EXPECT_EQ(SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0), before) << "a destroyed button takes its hint along";
}

// Typed characters reach the edit box's key filter as the UTF-16 units they are, letters outside ASCII too; what
// the filter leaves goes in as typed, what it replaces goes in replaced, what it clears stays out.
TEST_F(FlatControlsTest, EditKeyFilterSeesEachTypedCharacterAsItIs) {
    winui::FlatEdit edit;
    ASSERT_TRUE(edit.Create(form.hwnd(), 20, 20, 200, 22, false));
    std::wstring seen;
    // The key comes by reference, so the handler can replace a character or set it to 0 to drop
    // it.
    edit.OnKeyPress = [&](wchar_t& key) {
        seen += key;
        if (key == L'\u00F1') // ñ
            key = L'\u00D1';  // Ñ
        else if (key == L'x')
            key = 0;
    };
    SetForegroundWindow(form.hwnd());
    SetFocus(edit.hwnd());
    ASSERT_TRUE(PumpUntil([&] { return GetFocus() == edit.hwnd(); }, 3000));
    const std::wstring typed = L"a\u00E9\u00F1x\u65E5"; // a é ñ x 日
    test_keys::TypeCharacters(typed);
    // The sizes can be compared directly because each typed character here is a single UTF-16
    // unit.
    EXPECT_TRUE(PumpUntil([&] { return seen.size() == typed.size(); }, 3000));
    EXPECT_EQ(seen, typed);
    // The 'x' was cleared and is missing. The ñ went in as Ñ.
    EXPECT_EQ(winui::Widen(edit.Text()), L"a\u00E9\u00D1\u65E5");
}

// Each form's hints are drawn with the font of its own DPI: a form moved to a screen of 144 dpi has its hints in
// the font made for 144, and the form left at 96 keeps the font made for 96.
TEST_F(FlatControlsTest, EachFormsHintsHaveTheFontOfItsOwnDpi) {
    HostForm moved;
    moved.Show();
    winui::FlatButton here, there;
    ASSERT_TRUE(here.Create(form.hwnd(), 20, 20, 80, 24, "Aquí"));
    ASSERT_TRUE(there.Create(moved.hwnd(), 20, 20, 80, 24, "Allí"));
    here.SetHint("aquí");
    there.SetHint("allí");
    RECT rect{};
    GetWindowRect(moved.hwnd(), &rect);
    // The suggested rectangle grows by 3/2, the ratio of 144 to 96 dpi, just as Windows would
    // propose on a real move.
    rect.right = rect.left + (rect.right - rect.left) * 3 / 2;
    rect.bottom = rect.top + (rect.bottom - rect.top) * 3 / 2;
    // The message is sent directly, so the move to a 144 dpi screen is simulated without a second
    // display.
    SendMessageW(moved.hwnd(), WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&rect));
    Settle(kPaintMs);
    auto height = [](HWND control) {
        LOGFONTW font{};
        GetObjectW(reinterpret_cast<HFONT>(SendMessageW(winui::Hint::Instance().WindowOf(control), WM_GETFONT, 0, 0)),
                   sizeof font, &font);
        return font.lfHeight;
    };
    // This form never received WM_DPICHANGED, so its hints keep the 96 dpi height.
    EXPECT_EQ(height(here.hwnd()), -11) << "the form at 96 dpi";
    EXPECT_EQ(height(there.hwnd()), dpi::FontHeight(8, 144)) << "the form moved to 144 dpi";
    // A hint set after the move is drawn at the form's new DPI too.
    there.SetHint("allí, otra vez");
    EXPECT_EQ(height(there.hwnd()), dpi::FontHeight(8, 144));
}

// An inactive tab stands lower than the active one by 2 pixels at 96 dpi, and by as much more as the display is
// scaled: at 192 dpi its top edge is 4 pixels down, where a fixed offset would leave it at 2.
TEST_F(FlatControlsTest, TabStripOffsetsFollowTheDpi) {
    for (const UINT dpi : {96u, 192u}) {
        SCOPED_TRACE(dpi);
        HostForm host;
        host.Show();
        RECT rect{};
        GetWindowRect(host.hwnd(), &rect);
        // The factor is 1 at 96 dpi and 2 at 192, and it scales the suggested rectangle to match.
        const int factor = static_cast<int>(dpi / 96);
        rect.right = rect.left + (rect.right - rect.left) * factor;
        rect.bottom = rect.top + (rect.bottom - rect.top) * factor;
        SendMessageW(host.hwnd(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&rect));
        winui::TabControl strip;
        ASSERT_TRUE(strip.Create(host.hwnd(), 0, 0, dpi::Scale(250, dpi), dpi::Scale(100, dpi)));
        strip.SetTabs({"Uno", "Dos"});
        Settle(kPaintMs);
        // Forces a full repaint of the strip at its new DPI before its pixels are read.
        RedrawWindow(strip.hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
        Settle(kPaintMs);
        const RECT inactive = strip.TabRect(1);
        const int x = (inactive.left + inactive.right) / 2;
        const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
        EXPECT_EQ(PixelAt(strip.hwnd(), x, dpi::Scale(2, dpi)), shadow) << "the inactive tab's top edge";
        // The row just above must not be shadow. At 192 dpi, row 4 is the edge and row 3 is not,
        // which a fixed 2-pixel offset would get wrong.
        EXPECT_NE(PixelAt(strip.hwnd(), x, dpi::Scale(2, dpi) - 1), shadow) << "above the inactive tab";
    }
}

TEST_F(FlatControlsTest, LabelTakesFontColourAndMouseEvents) {
    winui::Label label;
    ASSERT_TRUE(label.Create(form.hwnd(), 20, 60, 150, 20, "Enlace"));
    LOGFONTW inherited{};
    // Before SetFont the label reports the form's font.
    GetObjectW(label.CurrentFont(), sizeof inherited, &inherited);
    EXPECT_STREQ(inherited.lfFaceName, L"MS Sans Serif") << "the form's font until the label has its own";

    label.SetFont("Arial", 10, winui::kFontBold | winui::kFontUnderline);
    label.SetTextColour(RGB(0, 0, 255));
    label.SetHandCursor(true);
    label.SetTransparent(true);
    LOGFONTW own{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(label.hwnd(), WM_GETFONT, 0, 0)), sizeof own, &own);
    EXPECT_STREQ(own.lfFaceName, L"Arial");
    EXPECT_EQ(own.lfWeight, FW_BOLD);
    EXPECT_TRUE(own.lfUnderline);
    EXPECT_FALSE(own.lfItalic);

    int clicks = 0, moves = 0;
    label.OnClick = [&] { ++clicks; };
    label.OnMouseMove = [&](int, int) { ++moves; };
    Settle(kPaintMs);
    // (149, 19) is the bottom-right corner of the 150 × 20 label, away from the text.
    EXPECT_EQ(PixelAt(label.hwnd(), 149, 19), kFormColour) << "transparent: the form's colour shows";
    ClickAt(label.hwnd(), 10, 8);
    EXPECT_TRUE(PumpUntil([&] { return clicks == 1; }, 3000));
    EXPECT_GT(moves, 0);
    // The pointer is still over the label after the click, so the hand cursor set above is the
    // current one.
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_HAND)));

    label.SetTransparent(false);
    label.SetBackgroundColour(RGB(10, 120, 10));
    Settle(kPaintMs);
    EXPECT_EQ(PixelAt(label.hwnd(), 149, 19), RGB(10, 120, 10));

    label.SetAutoSize(true);
    label.SetCaption("Un texto bastante más largo que el anterior");
    RECT rect;
    GetClientRect(label.hwnd(), &rect);
    // With auto size on, the longer caption widens the client area past the 150 pixels it was
    // created with.
    EXPECT_GT(rect.right, 150) << "auto size follows the text";
}

TEST_F(FlatControlsTest, BevelDrawsItsEdgesAndLetsThePointerThrough) {
    winui::Bevel box, line;
    ASSERT_TRUE(box.Create(form.hwnd(), 10, 10, 100, 50));
    ASSERT_TRUE(line.Create(form.hwnd(), 10, 100, 100, 10, winui::Bevel::Shape::TopLine, winui::Bevel::Style::Raised));
    Settle(kPaintMs);
    // A lowered bevel draws shadow along the top and highlight along the bottom. The centre keeps
    // the form's colour.
    EXPECT_EQ(PixelAt(box.hwnd(), 5, 0), GetSysColor(COLOR_BTNSHADOW)) << "lowered: shadow along the top";
    EXPECT_EQ(PixelAt(box.hwnd(), 5, 49), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(PixelAt(box.hwnd(), 50, 25), kFormColour);
    EXPECT_EQ(PixelAt(line.hwnd(), 5, 0), GetSysColor(COLOR_BTNHIGHLIGHT)) << "raised line: light on top";
    EXPECT_EQ(PixelAt(line.hwnd(), 5, 1), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(PixelAt(line.hwnd(), 5, 5), kFormColour);

    POINT inside{50, 25};
    ClientToScreen(box.hwnd(), &inside);
    // A point inside the bevel resolves to the form, so the bevel does not take pointer input.
    EXPECT_EQ(WindowFromPoint(inside), form.hwnd());
}

TEST_F(FlatControlsTest, FormGivesItsFontToTheChildrenThatExist) {
    winui::FlatButton button;
    ASSERT_TRUE(button.Create(form.hwnd(), 20, 20, 80, 24, "Letra"));
    form.SetFont("Courier New", 12, winui::kFontItalic);
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(button.hwnd(), WM_GETFONT, 0, 0)), sizeof font, &font);
    EXPECT_STREQ(font.lfFaceName, L"Courier New");
    EXPECT_TRUE(font.lfItalic);
    // 12 points at 96 dpi is 12 × 96 / 72 = 16 pixels, given as a negative character height.
    EXPECT_EQ(font.lfHeight, -16);
}

TEST(TimerTest, TicksWhileEnabledAndNeverAfterBeingDisabled) {
    winui::Timer timer(30);
    int ticks = 0;
    timer.OnTimer = [&] { ++ticks; };
    // The predicate never holds, so this just pumps messages for 100 ms.
    PumpUntil([] { return false; }, 100);
    EXPECT_EQ(ticks, 0) << "created disabled";

    ASSERT_TRUE(timer.SetEnabled(true));
    EXPECT_TRUE(timer.Enabled());
    EXPECT_TRUE(PumpUntil([&] { return ticks >= 3; }, 3000));
    timer.SetEnabled(false);
    int atStop = ticks;
    PumpUntil([] { return false; }, 150);
    // No ticks may arrive during 150 ms of pumping after disabling, which is five intervals of 30
    // ms.
    EXPECT_EQ(ticks, atStop);
}

TEST(TimerTest, AOneShotTimerTicksOnceAndNotBeforeItsInterval) {
    winui::Timer timer(100);
    int ticks = 0;
    DWORD armedAt = 0, tickedAt = 0;
    timer.OnTimer = [&] {
        // Disabling from inside the handler makes the timer one-shot, and the 300 ms of extra
        // pumping checks that it stays so.
        timer.SetEnabled(false);
        ++ticks;
        tickedAt = GetTickCount();
    };
    armedAt = GetTickCount();
    ASSERT_TRUE(timer.SetEnabled(true));
    EXPECT_TRUE(PumpUntil([&] { return ticks == 1; }, 3000));
    PumpUntil([] { return false; }, 300);
    EXPECT_EQ(ticks, 1);
    // Both values are DWORD, so the subtraction gives the right elapsed time even if the tick
    // count wraps in between.
    EXPECT_GE(tickedAt - armedAt, 90u); // the tick count's granularity allows a few milliseconds early
}

} // namespace
