// The restorer's colours in the three looks, from given inputs: today's colours in the standard look, the
// system's pairs alone in high contrast (where the banner shows its text), and a dark look whose every caption
// reaches 4.5:1 on its button.
#include <gtest/gtest.h>

#include "restorer/colours.h"

#include <cmath>

namespace {

// Turns one 0–255 sRGB channel into linear light: 255 gives 1.0, and 10 gives 10/255 ≈ 0.039,
// below 0.04045, so it takes the straight x / 12.92 branch.
double Channel(unsigned c) {
    const double x = c / 255.0;
    return x <= 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
}

double Luminance(COLORREF c) {
    return 0.2126 * Channel(GetRValue(c)) + 0.7152 * Channel(GetGValue(c)) + 0.0722 * Channel(GetBValue(c));
}

// Brighter over darker, so the result is never below 1; black on white gives 1.05 / 0.05 = 21.
double Contrast(COLORREF a, COLORREF b) {
    const double la = Luminance(a) + 0.05, lb = Luminance(b) + 0.05;
    return la > lb ? la / lb : lb / la;
}

// System colours by index: each its own value, with a face and text set by the test.
COLORREF gSystem[COLOR_MENUBAR + 1];
// ChooseRestorerColours reads its system colours through this, and the index must lie in
// 0..COLOR_MENUBAR.
DWORD WINAPI System(int index) {
    return gSystem[index];
}

// Every index first gets RGB(i, 11, 13), which differs from index to index, so any colour the
// chooser takes from the table can be traced back to a slot.
void FillSystem(COLORREF face, COLORREF text) {
    for (int i = 0; i <= COLOR_MENUBAR; ++i)
        gSystem[i] = RGB(i, 11, 13);
    gSystem[COLOR_BTNFACE] = face;
    gSystem[COLOR_BTNTEXT] = text;
    gSystem[COLOR_HIGHLIGHT] = RGB(26, 235, 255);
    gSystem[COLOR_HIGHLIGHTTEXT] = RGB(0, 0, 0);
}

// Lets the high-contrast test prove that each colour it checks comes from the table and was not
// made up.
bool IsSystemColour(COLORREF c) {
    for (COLORREF s : gSystem)
        if (s == c)
            return true;
    return false;
}

TEST(RestorerColours, TheStandardLookKeepsTodaysColours) {
    FillSystem(RGB(212, 208, 200), RGB(0, 0, 0));
    const RestorerColours c = ChooseRestorerColours(colour::ModeInputs{}, System);
    EXPECT_EQ(c.mode, colour::Mode::Standard);
    EXPECT_EQ(c.face, RGB(212, 208, 200));
    EXPECT_EQ(c.text, RGB(0, 0, 0));
    // The fill and the hot fill stay a fixed light grey whatever the system face is.
    EXPECT_EQ(c.fill, RGB(192, 192, 192));
    EXPECT_EQ(c.fillText, RGB(0, 0, 0));
    EXPECT_EQ(c.hotFill, RGB(192, 192, 192));
    EXPECT_EQ(c.hotText, RGB(0, 0, 255));
    EXPECT_TRUE(c.systemEdges);
    EXPECT_TRUE(c.bannerPicture);
}

TEST(RestorerColours, ThePlainCaptionOnADarkSystemFaceTakesTheSystemsText) {
    FillSystem(RGB(20, 20, 60), RGB(250, 250, 250));
    const RestorerColours c = ChooseRestorerColours(colour::ModeInputs{}, System);
    EXPECT_EQ(c.text, RGB(250, 250, 250));
}

TEST(RestorerColours, HighContrastUsesTheSystemsPairsAndTheBannersText) {
    FillSystem(RGB(0, 0, 0), RGB(255, 255, 255));
    colour::ModeInputs inputs;
    inputs.highContrast = true;
    // Dark is asked for as well, and the mode must still come out as high contrast.
    inputs.appsLight = false; // high contrast wins over dark
    const RestorerColours c = ChooseRestorerColours(inputs, System);
    EXPECT_EQ(c.mode, colour::Mode::HighContrast);
    // The two edge colours are checked too, so no computed shade can slip into this look.
    for (COLORREF used : {c.face, c.text, c.fill, c.fillText, c.hotFill, c.hotText, c.edgeLight, c.edgeShadow})
        EXPECT_TRUE(IsSystemColour(used)) << std::hex << used;
    EXPECT_EQ(c.face, gSystem[COLOR_BTNFACE]);
    EXPECT_EQ(c.text, gSystem[COLOR_BTNTEXT]);
    EXPECT_EQ(c.hotFill, gSystem[COLOR_HIGHLIGHT]);
    EXPECT_EQ(c.hotText, gSystem[COLOR_HIGHLIGHTTEXT]);
    EXPECT_FALSE(c.bannerPicture);
}

TEST(RestorerColours, TheDarkLookIsDarkAndEveryCaptionReadsOnItsButton) {
    FillSystem(RGB(240, 240, 240), RGB(0, 0, 0));
    colour::ModeInputs inputs;
    inputs.appsLight = false;
    const RestorerColours c = ChooseRestorerColours(inputs, System);
    EXPECT_EQ(c.mode, colour::Mode::Dark);
    for (COLORREF back : {c.face, c.fill, c.hotFill})
        EXPECT_LT(Luminance(back), 0.05) << std::hex << back;
    // 4.5:1 is the smallest contrast each caption may have against its own background.
    EXPECT_GE(Contrast(c.text, c.face), 4.5);
    EXPECT_GE(Contrast(c.fillText, c.fill), 4.5);
    EXPECT_GE(Contrast(c.hotText, c.hotFill), 4.5);
    EXPECT_FALSE(c.systemEdges);
    EXPECT_TRUE(c.bannerPicture);
}

} // namespace
