// Both programs follow the system's looks, read from the screen: the apps' dark mode (AppsUseLightTheme = 0) at
// start and when it is switched while they run, and a high-contrast scheme of system colours set from this process
// (visual styles off, as Windows has them in high contrast) for programs started in it. The faces take the look's
// colours and every text reads at 4.5:1 on what it lies on; in the scheme no light grey of the standard look is
// left (in the dark the system's own list header and scroll bars stay light where the system has no dark theme
// for them, as under wine). Under wine a running process keeps the system colours it read first, so the scheme
// set while the window runs is tests/main/live_colours_test.cpp's, in the window's own process. The system's looks
// are put back however a test ends.
#include <gtest/gtest.h>

#include "program_driver.h"
#include "screen_pixels.h"
#include "system_looks.h"

#include <array>
#include <cmath>
#include <map>
#include <optional>

namespace {

using namespace e2e_test;
using test_support::Pixels;

using namespace test_looks;

// A rectangle of a control in its window's client coordinates.
RECT AreaOf(HWND window, HWND control) {
    RECT rect;
    GetWindowRect(control, &rect);
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

COLORREF PixelAt(HWND window, int x, int y) {
    return test_support::ScreenPixels(window, RECT{x, y, x + 1, y + 1})[0];
}

// The most frequent colour of an area (its background) and the one that stands out most from it among those
// common enough to be a text's strokes.
struct TextPair {
    COLORREF background = CLR_INVALID;
    COLORREF text = CLR_INVALID;
    double contrast = 0;
};

TextPair ReadTextPair(const Pixels& pixels) {
    std::map<COLORREF, int> counts;
    for (COLORREF p : pixels)
        ++counts[p];
    TextPair pair;
    int most = 0;
    for (const auto& [colour, count] : counts)
        if (count > most) {
            most = count;
            pair.background = colour;
        }
    for (const auto& [colour, count] : counts)
        if (count >= 4 && Contrast(colour, pair.background) > pair.contrast) {
            pair.contrast = Contrast(colour, pair.background);
            pair.text = colour;
        }
    return pair;
}

// Waits up to the repaint time for a check of the screen to hold.
bool Within(const std::function<bool()>& holds) {
    return WaitUntil(holds, kRepaintMs);
}

std::string Hex(COLORREF c) {
    char text[16];
    std::snprintf(text, sizeof text, "%06lx", static_cast<unsigned long>(c));
    return text;
}

class SystemLooksTest : public ProgramTest {
protected:
    // The texts of the main window that take input with a file picked, each on what lies behind it.
    void ExpectReadableTexts(const char* when) {
        // The controls are painted by then; under load a late one is waited for.
        WaitUntil([&] { return ::testing::Test::HasFailure() || AllReadable(); }, 3000);
        ExpectEachReadable(when);
    }

    bool AllReadable() {
        bool all = true;
        ForEachText([&](const std::string&, const TextPair& pair) { all = all && pair.contrast >= 4.5; });
        return all;
    }

    void ExpectEachReadable(const char* when) {
        ForEachText([&](const std::string& what, const TextPair& pair) {
            EXPECT_GE(pair.contrast, 4.5)
                << when << ": " << what << " text " << Hex(pair.text) << " on " << Hex(pair.background);
        });
    }

    void ForEachText(const std::function<void(const std::string&, const TextPair&)>& check) {
        for (MainControl control :
             {MainControl::Label24, MainControl::GroupBox1, MainControl::GroupBox2, MainControl::RadioButton1,
              MainControl::RadioButton2, MainControl::RadioButton3, MainControl::FindFileBtn, MainControl::CloseBtn,
              MainControl::MailLbl, MainControl::WebLbl, MainControl::StatusBar1, MainControl::GDSLabel2}) {
            HWND handle = Control(control);
            if (!handle)
                return;
            RECT area = AreaOf(main_, handle);
            if (control == MainControl::GroupBox1 || control == MainControl::GroupBox2)
                area.bottom = area.top + 14; // the caption's line
            check("control " + std::to_string(static_cast<int>(control)),
                  ReadTextPair(test_support::ScreenPixels(main_, area)));
        }
        // The tab strip's captions, on the active and the inactive tabs.
        RECT strip = AreaOf(main_, Control(MainControl::Paginas));
        strip.bottom = strip.top + 20;
        for (int tab = 0; tab < 3; ++tab) {
            RECT one{strip.left + 4 + tab * 60, strip.top + 4, strip.left + 4 + tab * 60 + 50, strip.bottom - 2};
            check("tab " + std::to_string(tab), ReadTextPair(test_support::ScreenPixels(main_, one)));
        }
    }

    // Faces: the window's own, the page's and a group box's, each a dark colour.
    void ExpectDarkFaces(const char* when) {
        RECT page = AreaOf(main_, Control(MainControl::Panel4));
        RECT group = AreaOf(main_, Control(MainControl::GroupBox1));
        const COLORREF faces[] = {PixelAt(main_, 2, 2), PixelAt(main_, page.right - 3, page.bottom - 3),
                                  PixelAt(main_, group.right - 4, group.bottom - 4)};
        for (COLORREF face : faces)
            EXPECT_LT(Luminance(face), 0.05) << when << ": face " << Hex(face) << " is not dark";
    }

    // Outside the pictures, which stay while the system's high-contrast flag is off (it cannot be set here).
    void ExpectNoStandardGrey(const SystemLooks& looks, HWND window, const char* when) {
        RECT client;
        GetClientRect(window, &client);
        const Pixels pixels = test_support::ScreenPixels(window, client);
        std::vector<RECT> pictures;
        for (MainControl control : {MainControl::GDSStdImage, MainControl::FindFileBtn, MainControl::AddBtn,
                                    MainControl::ClearListBtn, MainControl::CloseBtn})
            pictures.push_back(AreaOf(main_, Control(control)));
        std::map<COLORREF, int> left;
        for (size_t i = 0; i < pixels.size(); ++i) {
            const POINT at{static_cast<LONG>(i % static_cast<size_t>(client.right)),
                           static_cast<LONG>(i / static_cast<size_t>(client.right))};
            bool inPicture = false;
            for (const RECT& picture : pictures)
                inPicture = inPicture || PtInRect(&picture, at);
            for (int index : {COLOR_BTNFACE, COLOR_3DLIGHT})
                if (!inPicture && pixels[i] == looks.Standard(index))
                    ++left[pixels[i]];
        }
        for (const auto& [colour, count] : left)
            ADD_FAILURE() << when << ": " << count << " pixels of the standard grey " << Hex(colour);
    }

    void StartWithAFile() {
        const std::string file = source_ / "fotos.zip";
        WriteBytes(file, Pattern(150000, 5));
        ASSERT_NO_FATAL_FAILURE(Start({file}));
        HWND fileBox = Control(MainControl::FileEdt);
        ASSERT_TRUE(Await([&] { return ControlText(fileBox) == file; }, "the file in the file box"));
        ASSERT_TRUE(Await([&] { return IsWindowEnabled(Control(MainControl::RadioButton1)) != FALSE; },
                          "the size's choices on"));
        Settle();
    }

    // Lets the program finish painting.
    static void Settle() { Sleep(300); }

    TempDir source_;
};

TEST_F(SystemLooksTest, DarkAtStartHasDarkFacesAndReadableTexts) {
    SystemLooks looks;
    looks.SetAppsDark(true);
    ASSERT_NO_FATAL_FAILURE(StartWithAFile());
    ExpectDarkFaces("dark at start");
    ExpectReadableTexts("dark at start");
}

TEST_F(SystemLooksTest, SwitchedToDarkWhileRunningRepaintsAndKeepsTheTextsAndTheFocus) {
    SystemLooks looks;
    looks.SetAppsDark(false);
    ASSERT_NO_FATAL_FAILURE(StartWithAFile());
    HWND fileBox = Control(MainControl::FileEdt);
    const std::string file = ControlText(fileBox);
    const HWND focus = FocusOf(main_);
    const COLORREF lightFace = PixelAt(main_, 2, 2);
    ASSERT_GT(Luminance(lightFace), 0.5) << "light at start";

    looks.SetAppsDark(true);
    EXPECT_TRUE(Within([&] { return Luminance(PixelAt(main_, 2, 2)) < 0.05; })) << "the face within a second";
    Settle();
    ExpectDarkFaces("switched to dark");
    ExpectReadableTexts("switched to dark");
    EXPECT_EQ(ControlText(fileBox), file);
    EXPECT_EQ(FocusOf(main_), focus);

    looks.SetAppsDark(false);
    EXPECT_TRUE(Within([&] { return PixelAt(main_, 2, 2) == lightFace; })) << "light again within a second";
}

TEST_F(SystemLooksTest, HighContrastAtStartTakesTheSchemesColours) {
    SystemLooks looks;
    looks.SetVisualStylesOff();
    looks.SetHighContrastScheme();
    ASSERT_NO_FATAL_FAILURE(StartWithAFile());
    RECT page = AreaOf(main_, Control(MainControl::Panel4));
    EXPECT_EQ(PixelAt(main_, 2, 2), RGB(0, 0, 0)) << "the window's face";
    EXPECT_EQ(PixelAt(main_, page.right - 3, page.bottom - 3), RGB(0, 0, 0)) << "the page's face";
    ExpectReadableTexts("high contrast at start");
    ExpectNoStandardGrey(looks, main_, "high contrast at start");
}

// The restorer: a copy of the template with a name, as the splitter writes it.
class RestorerLooksTest : public ::testing::Test {
protected:
    void StartRestorer() {
        exe_ = folder_ / "Restaurador de fotos.zip.exe";
        ASSERT_TRUE(CopyFileA(restorer_test::TemplatePath().c_str(), exe_.c_str(), TRUE));
        restorer_test::PatchRestorer(exe_, "Restaurador de fotos.zip", "fotos.zip", 2);
        restorer_ = std::make_unique<restorer_test::RestorerProcess>(exe_, folder_.path());
        ASSERT_NE(restorer_->Window(), nullptr);
        Sleep(300);
    }
    HWND Window() const { return restorer_->Window(); }
    // The buttons' captions, each on its button, and the window's face.
    void ExpectReadable(const char* when) {
        for (POINT centre : {restorer_test::kRestaurar, restorer_test::kAcerca, restorer_test::kSalir}) {
            const RECT area{centre.x - 30, centre.y - 8, centre.x + 30, centre.y + 8};
            const TextPair pair = ReadTextPair(test_support::ScreenPixels(Window(), area));
            EXPECT_GE(pair.contrast, 4.5) << when << ": caption " << Hex(pair.text) << " on " << Hex(pair.background);
        }
    }
    // The banner's colours: only the window's text and face, and its frame's, where the picture gives way.
    std::map<COLORREF, int> BannerColours() {
        const Pixels pixels = test_support::ScreenPixels(Window(), RECT{24, 7, 248, 71});
        std::map<COLORREF, int> counts;
        for (COLORREF p : pixels)
            ++counts[p];
        return counts;
    }

    TempDir folder_;
    std::string exe_;
    std::unique_ptr<restorer_test::RestorerProcess> restorer_;
};

TEST_F(RestorerLooksTest, DarkAtStartAndAfterTheSwitchBack) {
    SystemLooks looks;
    looks.SetAppsDark(true);
    ASSERT_NO_FATAL_FAILURE(StartRestorer());
    EXPECT_LT(Luminance(PixelAt(Window(), 2, 2)), 0.05) << "the face";
    ExpectReadable("dark at start");
    EXPECT_GT(BannerColours().size(), 4u) << "the banner keeps its picture in the dark";
    looks.SetAppsDark(false);
    EXPECT_TRUE(Within([&] { return PixelAt(Window(), 2, 2) == looks.Standard(COLOR_BTNFACE); }));
}

TEST_F(RestorerLooksTest, SwitchedToDarkWhileRunning) {
    SystemLooks looks;
    looks.SetAppsDark(false);
    ASSERT_NO_FATAL_FAILURE(StartRestorer());
    ASSERT_EQ(PixelAt(Window(), 2, 2), looks.Standard(COLOR_BTNFACE));
    looks.SetAppsDark(true);
    EXPECT_TRUE(Within([&] { return Luminance(PixelAt(Window(), 2, 2)) < 0.05; })) << "the face within a second";
    Sleep(300);
    ExpectReadable("switched to dark");
}

// The system's flag cannot be set here, so the banner keeps its picture (its text in high contrast is the colours'
// unit test's); the window and the buttons take the scheme's colours. (Under wine a process keeps the system
// colours it read first, so a scheme set from here shows only in a program started after it; the change while
// running is the in-process test's, tests/main/live_colours_test.cpp.)
TEST_F(RestorerLooksTest, AHighContrastSchemeAtStartTakesTheSchemesColours) {
    SystemLooks looks;
    looks.SetVisualStylesOff();
    looks.SetHighContrastScheme();
    ASSERT_NO_FATAL_FAILURE(StartRestorer());
    EXPECT_EQ(PixelAt(Window(), 2, 2), RGB(0, 0, 0));
    ExpectReadable("high contrast at start");
    RECT client;
    GetClientRect(Window(), &client);
    const Pixels pixels = test_support::ScreenPixels(Window(), client);
    const RECT banner{20, 3, 252, 75};
    int grey = 0;
    for (size_t i = 0; i < pixels.size(); ++i) {
        const POINT at{static_cast<LONG>(i % static_cast<size_t>(client.right)),
                       static_cast<LONG>(i / static_cast<size_t>(client.right))};
        if (!PtInRect(&banner, at) && pixels[i] == looks.Standard(COLOR_BTNFACE))
            ++grey;
    }
    EXPECT_EQ(grey, 0) << "pixels of the standard grey";
}

} // namespace
