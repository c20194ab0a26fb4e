// The main window in this process while the looks change under it: system colours set here (wine shows a change
// of them only to the process that makes it) repaint it within a second in the new colours, with its texts and
// focus kept; and the high-contrast branch, reached through the palette's own input (the test system cannot set
// the high-contrast flag), drops the picture behind the texts and draws the buttons' pictures in the text colour.
#include <gtest/gtest.h>

#include "main_window_fixture.h"
#include "screen_pixels.h"
#include "system_looks.h"

#include <set>

namespace {

using main_test::MainWindowTest;
using namespace test_looks;

RECT AreaIn(HWND window, HWND control) {
    RECT rect;
    GetWindowRect(control, &rect);
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

COLORREF PixelAt(HWND window, int x, int y) {
    return test_support::ScreenPixels(window, RECT{x, y, x + 1, y + 1})[0];
}

std::set<COLORREF> ColoursOf(HWND window, HWND control) {
    const test_support::Pixels pixels = test_support::ScreenPixels(window, AreaIn(window, control));
    return std::set<COLORREF>(pixels.begin(), pixels.end());
}

using LiveColours = MainWindowTest;

TEST_F(LiveColours, ASchemeSetWhileRunningRepaintsEveryFaceWithinASecond) {
    SystemLooks looks;
    form->FileEdt.SetText("C:\\fotos.zip");
    SetFocus(form->FileEdt.hwnd());
    test_support::Settle(200);
    const RECT page = AreaIn(form->hwnd(), form->Panel4.hwnd());
    ASSERT_EQ(PixelAt(form->hwnd(), page.right - 3, page.bottom - 3), looks.Standard(COLOR_3DLIGHT));

    looks.SetHighContrastScheme();
    EXPECT_TRUE(test_support::PumpUntil(
        [&] { return PixelAt(form->hwnd(), page.right - 3, page.bottom - 3) == RGB(0, 0, 0); }, kRepaintMs))
        << "the page within a second";
    test_support::Settle(200);
    EXPECT_EQ(PixelAt(form->hwnd(), 2, 2), RGB(0, 0, 0)) << "the window's face";
    for (HWND text : {form->Label24.hwnd(), form->GroupBox1.hwnd(), form->CloseBtn.hwnd(), form->StatusBar1.hwnd()})
        EXPECT_TRUE(ColoursOf(form->hwnd(), text).count(RGB(255, 255, 255))) << "the scheme's white text";
    EXPECT_EQ(form->FileEdt.Text(), "C:\\fotos.zip");
    EXPECT_EQ(GetFocus(), form->FileEdt.hwnd());
}

TEST_F(LiveColours, HighContrastDropsThePictureBehindTheTextsAndDrawsTheGlyphsInTheTextColour) {
    SystemLooks looks;
    looks.SetHighContrastScheme();
    test_support::Settle(200);
    const std::set<COLORREF> picture = ColoursOf(form->hwnd(), form->GDSStdImage.hwnd());
    ASSERT_GT(picture.size(), 4u) << "the earth picture, with the flag off";

    winui::PaletteInputs inputs = winui::PaletteInputs::FromSystem();
    inputs.mode.highContrast = true;
    ASSERT_TRUE(winui::Palette::Current().Take(inputs));
    winui::ApplyPalette(form->hwnd());
    test_support::Settle(300);
    // The picture's place shows the page; the close button's picture is the text's colour on the face.
    EXPECT_EQ(ColoursOf(form->hwnd(), form->GDSStdImage.hwnd()), std::set<COLORREF>{RGB(0, 0, 0)});
    auto scheme = [](COLORREF c) {
        for (const auto& entry : kHighContrastBlack)
            if (entry.second == c)
                return true;
        return false;
    };
    for (HWND button : {form->CloseBtn.hwnd(), form->AddBtn.hwnd()})
        for (COLORREF c : ColoursOf(form->hwnd(), button))
            EXPECT_TRUE(scheme(c)) << "a colour of the picture: " << std::hex << c;
    EXPECT_TRUE(ColoursOf(form->hwnd(), form->AddBtn.hwnd()).count(kHighContrastBlack.at(COLOR_GRAYTEXT)))
        << "the picture of a button that is off in the grey text colour";

    // Back to the system's own looks for the tests after this one.
    winui::Palette::Current().Refresh();
}

} // namespace
