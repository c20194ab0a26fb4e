// The palette's three looks from given inputs: the standard colours with the program's touches only where they
// keep their contrast, high contrast in the system's colours alone, and the dark palette whose every text pair
// reaches 4.5:1; the contrast it judges by, against the exact formula.
#include <gtest/gtest.h>

#include "winui/Palette.h"

#include <cmath>
#include <map>
#include <utility>
#include <vector>

namespace {

using winui::Colour;
using winui::Palette;
using winui::PaletteInputs;

// Turns one 0–255 sRGB channel into linear light by the sRGB transfer curve that WCAG's relative
// luminance uses: 0 gives 0, 255 gives 1, and values up to 0.04045 of full scale use the straight
// segment.
double ExactChannel(unsigned c) {
    const double x = c / 255.0;
    return x <= 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
}

// Weights the three linear channels by 0.2126, 0.7152 and 0.0722, so pure blue (0,0,255) has only
// 0.0722 and white has 1.
double ExactLuminance(COLORREF c) {
    return 0.2126 * ExactChannel(GetRValue(c)) + 0.7152 * ExactChannel(GetGValue(c)) +
           0.0722 * ExactChannel(GetBValue(c));
}

// Adds 0.05 to each luminance and divides the larger by the smaller, so the ratio is at least 1
// whatever the argument order. White on black gives 1.05 / 0.05 = 21.
double ExactContrast(COLORREF a, COLORREF b) {
    double la = ExactLuminance(a) + 0.05, lb = ExactLuminance(b) + 0.05;
    return la > lb ? la / lb : lb / la;
}

// Windows' standard colours, the ones a fresh system has.
PaletteInputs StandardSystem() {
    PaletteInputs inputs;
    // Every index not set below holds RGB(1,2,3), so a role that came from an unlisted index would
    // show up as that value.
    inputs.system.fill(RGB(1, 2, 3));
    inputs.system[COLOR_BTNFACE] = RGB(240, 240, 240);
    inputs.system[COLOR_BTNTEXT] = RGB(0, 0, 0);
    inputs.system[COLOR_3DLIGHT] = RGB(227, 227, 227);
    inputs.system[COLOR_WINDOW] = RGB(255, 255, 255);
    inputs.system[COLOR_WINDOWTEXT] = RGB(0, 0, 0);
    inputs.system[COLOR_GRAYTEXT] = RGB(109, 109, 109);
    inputs.system[COLOR_HOTLIGHT] = RGB(0, 102, 204);
    inputs.system[COLOR_HIGHLIGHT] = RGB(0, 120, 215);
    inputs.system[COLOR_HIGHLIGHTTEXT] = RGB(255, 255, 255);
    inputs.system[COLOR_BTNSHADOW] = RGB(160, 160, 160);
    inputs.system[COLOR_BTNHIGHLIGHT] = RGB(255, 255, 255);
    inputs.system[COLOR_INFOBK] = RGB(255, 255, 225);
    inputs.system[COLOR_INFOTEXT] = RGB(0, 0, 0);
    inputs.system[COLOR_MENU] = RGB(240, 240, 240);
    inputs.system[COLOR_MENUTEXT] = RGB(0, 0, 0);
    inputs.system[COLOR_INACTIVECAPTION] = RGB(191, 205, 219);
    return inputs;
}

// The system colours of Windows' "High Contrast Black", each index its own value so a role's source shows.
PaletteInputs HighContrastBlack() {
    PaletteInputs inputs;
    for (int i = 0; i < PaletteInputs::kSystemColours; ++i)
        inputs.system[static_cast<size_t>(i)] = RGB(i, 7, 9); // distinct, and none of the program's own
    // These overrides keep near-equal values distinct: window (0,0,1) against face (0,0,0), window
    // text (255,255,254) against button text. That way the pair check below can tell which index a
    // role came from. No override has green 7, so none collides with the filler.
    inputs.system[COLOR_BTNFACE] = RGB(0, 0, 0);
    inputs.system[COLOR_BTNTEXT] = RGB(255, 255, 255);
    inputs.system[COLOR_WINDOW] = RGB(0, 0, 1);
    inputs.system[COLOR_WINDOWTEXT] = RGB(255, 255, 254);
    inputs.system[COLOR_HOTLIGHT] = RGB(255, 255, 0);
    inputs.system[COLOR_GRAYTEXT] = RGB(63, 242, 63);
    inputs.system[COLOR_HIGHLIGHT] = RGB(26, 235, 255);
    inputs.system[COLOR_HIGHLIGHTTEXT] = RGB(0, 0, 2);
    // With the flag set, the palette must go into high contrast, as the tests further down
    // require.
    inputs.mode.highContrast = true;
    return inputs;
}

// The roles the high-contrast test walks to prove that each one resolves to some system colour.
const Colour kAllRoles[] = {Colour::Face,         Colour::Text,          Colour::Page,         Colour::Window,
                            Colour::WindowText,   Colour::GreyText,      Colour::Link,         Colour::HotLink,
                            Colour::Highlight,    Colour::HighlightText, Colour::Edge,         Colour::Shadow,
                            Colour::Light,        Colour::InfoBack,      Colour::InfoText,     Colour::MenuFace,
                            Colour::MenuText,     Colour::MenuGreyText,  Colour::ProgressFill, Colour::BannerText,
                            Colour::BannerShadow, Colour::OffGlyphDark,  Colour::OffGlyphLight};

// Every text on every background it is drawn on.
const std::pair<Colour, Colour> kTextPairs[] = {
    {Colour::Text, Colour::Face},
    {Colour::Text, Colour::Page},
    {Colour::WindowText, Colour::Window},
    {Colour::GreyText, Colour::Face},
    {Colour::GreyText, Colour::Page},
    {Colour::GreyText, Colour::Window},
    {Colour::Link, Colour::Face},
    {Colour::HotLink, Colour::Face},
    {Colour::HighlightText, Colour::Highlight},
    {Colour::InfoText, Colour::InfoBack},
    {Colour::MenuText, Colour::MenuFace},
    {Colour::MenuGreyText, Colour::MenuFace},
    {Colour::HighlightText, Colour::Highlight},
    {Colour::BannerText, Colour::Face},
};

TEST(Palette, StandardColoursAreTheSystemsWithTheProgramsOwnTouches) {
    const PaletteInputs inputs = StandardSystem();
    Palette palette(inputs);
    EXPECT_TRUE(palette.Standard());
    // Only the listed roles are checked. Link, HotLink and the banner pair are the program's fixed
    // touches, Page comes from COLOR_3DLIGHT, and the rest map straight to a system index.
    const std::map<Colour, COLORREF> expected = {
        {Colour::Face, inputs.system[COLOR_BTNFACE]},
        {Colour::Text, inputs.system[COLOR_BTNTEXT]},
        {Colour::Page, inputs.system[COLOR_3DLIGHT]},
        {Colour::Window, inputs.system[COLOR_WINDOW]},
        {Colour::Link, RGB(0, 0, 255)},
        {Colour::HotLink, RGB(128, 0, 128)},
        {Colour::BannerText, RGB(0, 0, 0)},
        {Colour::BannerShadow, RGB(255, 255, 255)},
        {Colour::Edge, inputs.system[COLOR_BTNSHADOW]},
        {Colour::Light, inputs.system[COLOR_BTNHIGHLIGHT]},
        {Colour::MenuGreyText, inputs.system[COLOR_INACTIVECAPTION]},
        {Colour::OffGlyphLight, inputs.system[COLOR_3DLIGHT]},
    };
    for (const auto& [role, colour] : expected)
        EXPECT_EQ(palette[role], colour) << "role " << static_cast<int>(role);
}

TEST(Palette, AStandardTouchThatWouldLoseItsContrastGivesWayToTheSystemsColour) {
    // A user's own dark-blue face: the links' blue and the banner's black would sink into it.
    PaletteInputs inputs = StandardSystem();
    // Worked numbers: the face (0,0,96) has a luminance of about 0.0085. Blue links reach only
    // (0.0722+0.05)/(0.0585) ≈ 2.1 against it, and black banner text reaches 1.17, both under 4.5.
    // So each touch gives way to a system colour.
    inputs.system[COLOR_BTNFACE] = RGB(0, 0, 96);
    inputs.system[COLOR_BTNTEXT] = RGB(255, 255, 255);
    inputs.system[COLOR_HOTLIGHT] = RGB(255, 255, 128);
    Palette palette(inputs);
    // The system's link colour (255,255,128) has a luminance of about 0.94, about 17:1 on this
    // face, so it serves for both link states.
    EXPECT_EQ(palette[Colour::Link], RGB(255, 255, 128));
    EXPECT_EQ(palette[Colour::HotLink], RGB(255, 255, 128));
    EXPECT_EQ(palette[Colour::BannerText], RGB(255, 255, 255));
    // With white banner text, the shadow takes the face colour.
    EXPECT_EQ(palette[Colour::BannerShadow], RGB(0, 0, 96)) << "no white shadow beside a white text";
}

TEST(Palette, AStandardSchemeWithoutTheFlagKeepsItsTextsOnTheirFaces) {
    // A high-contrast scheme's colours with the system's flag off (as the test system has it): the pages take
    // the face, since the scheme's light is as white as its text.
    PaletteInputs inputs = HighContrastBlack();
    inputs.mode.highContrast = false;
    // White 3DLIGHT under white button text gives a ratio of exactly 1, so Page has to fall back
    // to the face.
    inputs.system[COLOR_3DLIGHT] = RGB(255, 255, 255);
    Palette palette(inputs);
    EXPECT_TRUE(palette.Standard());
    EXPECT_EQ(palette[Colour::Page], RGB(0, 0, 0));
    for (const auto& [text, back] :
         {std::pair{Colour::Text, Colour::Page}, std::pair{Colour::Text, Colour::Face},
          std::pair{Colour::Link, Colour::Face}, std::pair{Colour::BannerText, Colour::Face}})
        EXPECT_GE(ExactContrast(palette[text], palette[back]), 4.5)
            << "text " << static_cast<int>(text) << " on " << static_cast<int>(back);
}

TEST(Palette, HighContrastTakesOnlySystemColoursInTheirPairs) {
    const PaletteInputs inputs = HighContrastBlack();
    Palette palette(inputs);
    EXPECT_TRUE(palette.HighContrast());
    for (Colour role : kAllRoles) {
        bool system = false;
        // The role passes if its colour equals any entry of the system table, whichever index that
        // is.
        for (COLORREF c : inputs.system)
            system = system || c == palette[role];
        EXPECT_TRUE(system) << "role " << static_cast<int>(role) << " is not a system colour";
    }
    // In high contrast, Page shares the face's index and both link states share COLOR_HOTLIGHT.
    const std::map<Colour, int> pairs = {
        {Colour::Face, COLOR_BTNFACE},          {Colour::Text, COLOR_BTNTEXT},
        {Colour::Page, COLOR_BTNFACE},          {Colour::Window, COLOR_WINDOW},
        {Colour::WindowText, COLOR_WINDOWTEXT}, {Colour::GreyText, COLOR_GRAYTEXT},
        {Colour::Link, COLOR_HOTLIGHT},         {Colour::HotLink, COLOR_HOTLIGHT},
        {Colour::Highlight, COLOR_HIGHLIGHT},   {Colour::HighlightText, COLOR_HIGHLIGHTTEXT},
        {Colour::BannerText, COLOR_BTNTEXT},    {Colour::MenuGreyText, COLOR_GRAYTEXT},
        {Colour::OffGlyphDark, COLOR_GRAYTEXT},
    };
    for (const auto& [role, index] : pairs)
        EXPECT_EQ(palette[role], inputs.system[static_cast<size_t>(index)]) << "role " << static_cast<int>(role);
}

TEST(Palette, HighContrastWinsOverTheAppsDarkMode) {
    PaletteInputs inputs = HighContrastBlack();
    // Apps set to dark would ask for the dark palette, but high contrast must take precedence. The
    // face stays the scheme's own black.
    inputs.mode.appsLight = false;
    Palette palette(inputs);
    EXPECT_TRUE(palette.HighContrast());
    EXPECT_FALSE(palette.Dark());
    EXPECT_EQ(palette[Colour::Face], RGB(0, 0, 0));
}

TEST(Palette, DarkPaletteIsDarkAndEveryTextPairReachesFourAndAHalf) {
    PaletteInputs inputs = StandardSystem();
    inputs.mode.appsLight = false;
    Palette palette(inputs);
    ASSERT_TRUE(palette.Dark());
    // A luminance under 0.05 keeps greys up to about RGB(62,62,62): RGB(60,60,60) is about 0.045,
    // while RGB(64,64,64) is about 0.051 and would fail.
    for (Colour face : {Colour::Face, Colour::Page, Colour::Window, Colour::InfoBack, Colour::MenuFace})
        EXPECT_LT(ExactLuminance(palette[face]), 0.05) << "background " << static_cast<int>(face) << " not dark";
    for (const auto& [text, back] : kTextPairs)
        EXPECT_GE(ExactContrast(palette[text], palette[back]), 4.5)
            << "text " << static_cast<int>(text) << " on " << static_cast<int>(back);
}

TEST(Palette, TakeSaysWhetherAnythingChanged) {
    Palette palette(StandardSystem());
    // Take returns true only when the new inputs change the palette, so the same standard inputs
    // give false. Feeding the dark inputs twice gives true, then false.
    EXPECT_FALSE(palette.Take(StandardSystem()));
    PaletteInputs dark = StandardSystem();
    dark.mode.appsLight = false;
    EXPECT_TRUE(palette.Take(dark));
    EXPECT_FALSE(palette.Take(dark));
    PaletteInputs other = StandardSystem();
    other.system[COLOR_3DLIGHT] = RGB(200, 200, 200);
    EXPECT_TRUE(palette.Take(other));
    EXPECT_EQ(palette[Colour::Page], RGB(200, 200, 200));
    // The brushes follow the colours.
    LOGBRUSH brush{};
    // The brush Take rebuilt must carry the new Page colour, read back through GetObjectW.
    ASSERT_TRUE(GetObjectW(palette.Brush(Colour::Page), sizeof brush, &brush));
    EXPECT_EQ(brush.lbColor, RGB(200, 200, 200));
}

TEST(Contrast, TheIntegerLuminanceFollowsTheExactOne) {
    for (unsigned c = 0; c < 256; ++c) {
        const COLORREF grey = RGB(c, c, c);
        // The division shows colour::Luminance works on a 0–10000 scale. White, with an exact
        // luminance of 1, must land within 60 of 10000, and every grey must keep to the same 0.006
        // band.
        EXPECT_NEAR(colour::Luminance(grey) / 10000.0, ExactLuminance(grey), 0.006) << c;
    }
}

TEST(Contrast, TheVerdictAgreesWithTheExactRatioAwayFromTheLine) {
    // Every pair of a grid of colours whose exact ratio is not within 3 % of 4.5.
    std::vector<COLORREF> colours;
    // Steps of 51 give red and green 0, 51, …, 255 (six values), and 85 gives blue four values.
    // That makes 144 colours and 20,736 ordered pairs, each colour also paired with itself.
    for (unsigned r = 0; r < 256; r += 51)
        for (unsigned g = 0; g < 256; g += 51)
            for (unsigned b = 0; b < 256; b += 85)
                colours.push_back(RGB(r, g, b));
    for (COLORREF a : colours)
        for (COLORREF b : colours) {
            const double exact = ExactContrast(a, b);
            // 0.135 is 3% of 4.5. Inside that band the integer arithmetic may round to either
            // side, so those pairs are skipped.
            if (std::fabs(exact - 4.5) < 0.135)
                continue;
            // The threshold 45 stands for 4.5 in tenths, as the comparison with exact >= 4.5
            // shows.
            EXPECT_EQ(colour::ContrastAtLeast(a, b, 45), exact >= 4.5) << std::hex << a << " " << b << " " << exact;
        }
}

} // namespace
