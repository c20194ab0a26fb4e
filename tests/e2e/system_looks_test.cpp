// Both programs follow the system's looks, read from the screen: the apps' dark mode (AppsUseLightTheme = 0) at
// start and when it is switched on while they run, and a high-contrast scheme of system colours set from this
// process (visual styles off, as Windows has them in high contrast), at start and while they run. The faces take
// the look's colours and every text reads at 4.5:1 on what it lies on; in high contrast no light grey of the
// standard look is left (in the dark the system's own list header and scroll bars stay light where the system
// has no dark theme for them, as under wine). The system's looks are put back however a test ends.
#include <gtest/gtest.h>

#include "program_driver.h"
#include "screen_pixels.h"

#include <array>
#include <cmath>
#include <map>
#include <optional>

namespace {

using namespace e2e_test;
using test_support::Pixels;

const wchar_t kPersonalize[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
const wchar_t kThemeManager[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\ThemeManager";
constexpr int kSystemColours = COLOR_MENUBAR + 1;
constexpr int kRepaintMs = 1000; // a change of the looks shows within a second

double Channel(unsigned c) {
    const double x = c / 255.0;
    return x <= 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
}

double Luminance(COLORREF c) {
    return 0.2126 * Channel(GetRValue(c)) + 0.7152 * Channel(GetGValue(c)) + 0.0722 * Channel(GetBValue(c));
}

double Contrast(COLORREF a, COLORREF b) {
    const double la = Luminance(a) + 0.05, lb = Luminance(b) + 0.05;
    return la > lb ? la / lb : lb / la;
}

std::optional<DWORD> ReadDword(const wchar_t* key, const wchar_t* name) {
    DWORD value = 0, size = sizeof value;
    if (RegGetValueW(HKEY_CURRENT_USER, key, name, RRF_RT_REG_DWORD, nullptr, &value, &size) != ERROR_SUCCESS)
        return std::nullopt;
    return value;
}

std::optional<std::wstring> ReadString(const wchar_t* key, const wchar_t* name) {
    wchar_t value[64] = {};
    DWORD size = sizeof value;
    if (RegGetValueW(HKEY_CURRENT_USER, key, name, RRF_RT_REG_SZ, nullptr, value, &size) != ERROR_SUCCESS)
        return std::nullopt;
    return std::wstring(value);
}

void SetDword(const wchar_t* key, const wchar_t* name, DWORD value) {
    RegSetKeyValueW(HKEY_CURRENT_USER, key, name, REG_DWORD, &value, sizeof value);
}

void SetString(const wchar_t* key, const wchar_t* name, const std::wstring& value) {
    RegSetKeyValueW(HKEY_CURRENT_USER, key, name, REG_SZ, value.c_str(),
                    static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
}

void DeleteValue(const wchar_t* key, const wchar_t* name) {
    HKEY opened = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, key, 0, KEY_SET_VALUE, &opened) == ERROR_SUCCESS) {
        RegDeleteValueW(opened, name);
        RegCloseKey(opened);
    }
}

// Tells every window that the apps' mode changed, as Windows does when the user switches it.
void BroadcastModeChange() {
    DWORD_PTR result = 0;
    SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"ImmersiveColorSet"),
                        SMTO_ABORTIFHUNG, 5000, &result);
}

// The system colours of a high-contrast scheme on black, as Windows' "High Contrast Black" sets them.
const std::map<int, COLORREF> kHighContrastBlack = {
    {COLOR_BTNFACE, RGB(0, 0, 0)},
    {COLOR_BTNTEXT, RGB(255, 255, 255)},
    {COLOR_3DLIGHT, RGB(255, 255, 255)},
    {COLOR_BTNHIGHLIGHT, RGB(255, 255, 255)},
    {COLOR_BTNSHADOW, RGB(128, 128, 128)},
    {COLOR_3DDKSHADOW, RGB(255, 255, 255)},
    {COLOR_WINDOW, RGB(0, 0, 0)},
    {COLOR_WINDOWTEXT, RGB(255, 255, 255)},
    {COLOR_HOTLIGHT, RGB(255, 255, 0)},
    {COLOR_GRAYTEXT, RGB(63, 242, 63)},
    {COLOR_HIGHLIGHT, RGB(26, 235, 255)},
    {COLOR_HIGHLIGHTTEXT, RGB(0, 0, 0)},
    {COLOR_INFOBK, RGB(0, 0, 0)},
    {COLOR_INFOTEXT, RGB(255, 255, 255)},
    {COLOR_MENU, RGB(0, 0, 0)},
    {COLOR_MENUTEXT, RGB(255, 255, 255)},
    {COLOR_INACTIVECAPTION, RGB(0, 0, 0)},
    {COLOR_ACTIVECAPTION, RGB(0, 0, 128)},
    {COLOR_CAPTIONTEXT, RGB(255, 255, 255)},
    {COLOR_WINDOWFRAME, RGB(255, 255, 255)},
};

// The system's looks as the test found them, put back however it ends.
class SystemLooks {
public:
    SystemLooks()
        : appsLight_(ReadDword(kPersonalize, L"AppsUseLightTheme")),
          themeActive_(ReadString(kThemeManager, L"ThemeActive")) {
        for (int i = 0; i < kSystemColours; ++i)
            colours_[static_cast<size_t>(i)] = GetSysColor(i);
    }
    ~SystemLooks() {
        std::array<int, kSystemColours> indexes;
        for (int i = 0; i < kSystemColours; ++i)
            indexes[static_cast<size_t>(i)] = i;
        SetSysColors(kSystemColours, indexes.data(), colours_.data());
        if (appsLight_)
            SetDword(kPersonalize, L"AppsUseLightTheme", *appsLight_);
        else
            DeleteValue(kPersonalize, L"AppsUseLightTheme");
        if (themeActive_)
            SetString(kThemeManager, L"ThemeActive", *themeActive_);
        else
            DeleteValue(kThemeManager, L"ThemeActive");
        BroadcastModeChange();
    }
    SystemLooks(const SystemLooks&) = delete;
    SystemLooks& operator=(const SystemLooks&) = delete;

    // The standard look's colours, as they were before the test.
    COLORREF Standard(int index) const { return colours_[static_cast<size_t>(index)]; }

    void SetAppsDark(bool dark) {
        SetDword(kPersonalize, L"AppsUseLightTheme", dark ? 0 : 1);
        BroadcastModeChange();
    }
    // Visual styles off, read by a program when it starts.
    void SetVisualStylesOff() { SetString(kThemeManager, L"ThemeActive", L"0"); }
    void SetHighContrastScheme() {
        std::vector<int> indexes;
        std::vector<COLORREF> values;
        for (const auto& [index, value] : kHighContrastBlack) {
            indexes.push_back(index);
            values.push_back(value);
        }
        SetSysColors(static_cast<int>(indexes.size()), indexes.data(), values.data());
    }

private:
    std::optional<DWORD> appsLight_;
    std::optional<std::wstring> themeActive_;
    std::array<COLORREF, kSystemColours> colours_{};
};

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

std::string Hex(COLORREF c) {
    char text[16];
    std::snprintf(text, sizeof text, "%06lx", static_cast<unsigned long>(c));
    return text;
}

class SystemLooksTest : public ProgramTest {
protected:
    // The texts of the main window that take input with a file picked, each on what lies behind it.
    void ExpectReadableTexts(const char* when) {
        for (MainControl control :
             {MainControl::Label24, MainControl::GroupBox1, MainControl::GroupBox2, MainControl::RadioButton1,
              MainControl::RadioButton2, MainControl::RadioButton3, MainControl::FindFileBtn, MainControl::CloseBtn,
              MainControl::MailLbl, MainControl::WebLbl, MainControl::StatusBar1, MainControl::GDSLabel2}) {
            HWND handle = Control(control);
            ASSERT_NE(handle, nullptr);
            RECT area = AreaOf(main_, handle);
            if (control == MainControl::GroupBox1 || control == MainControl::GroupBox2)
                area.bottom = area.top + 14; // the caption's line
            const TextPair pair = ReadTextPair(test_support::ScreenPixels(main_, area));
            EXPECT_GE(pair.contrast, 4.5) << when << ": control " << static_cast<int>(control) << " text "
                                          << Hex(pair.text) << " on " << Hex(pair.background);
        }
        // The tab strip's captions, on the active and the inactive tabs.
        RECT strip = AreaOf(main_, Control(MainControl::Paginas));
        strip.bottom = strip.top + 20;
        for (int tab = 0; tab < 3; ++tab) {
            RECT one{strip.left + 4 + tab * 60, strip.top + 4, strip.left + 4 + tab * 60 + 50, strip.bottom - 2};
            const TextPair pair = ReadTextPair(test_support::ScreenPixels(main_, one));
            EXPECT_GE(pair.contrast, 4.5)
                << when << ": tab " << tab << " text " << Hex(pair.text) << " on " << Hex(pair.background);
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

    void ExpectNoStandardGrey(const SystemLooks& looks, HWND window, const char* when) {
        RECT client;
        GetClientRect(window, &client);
        const Pixels pixels = test_support::ScreenPixels(window, client);
        std::map<COLORREF, int> left;
        for (COLORREF p : pixels)
            for (int index : {COLOR_BTNFACE, COLOR_3DLIGHT})
                if (p == looks.Standard(index))
                    ++left[p];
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

    // Waits up to the repaint time for a check of the screen to hold.
    static bool Within(const std::function<bool()>& holds) { return WaitUntil(holds, kRepaintMs); }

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

TEST_F(SystemLooksTest, HighContrastSetWhileRunningRepaintsInTheSchemesColours) {
    SystemLooks looks;
    looks.SetVisualStylesOff();
    ASSERT_NO_FATAL_FAILURE(StartWithAFile());
    RECT page = AreaOf(main_, Control(MainControl::Panel4));
    const COLORREF lightPage = PixelAt(main_, page.right - 3, page.bottom - 3);
    ASSERT_EQ(lightPage, looks.Standard(COLOR_3DLIGHT));

    looks.SetHighContrastScheme();
    EXPECT_TRUE(Within([&] { return PixelAt(main_, page.right - 3, page.bottom - 3) == RGB(0, 0, 0); }))
        << "the page within a second";
    Settle();
    EXPECT_EQ(PixelAt(main_, 2, 2), RGB(0, 0, 0));
    ExpectReadableTexts("high contrast while running");
    ExpectNoStandardGrey(looks, main_, "high contrast while running");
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

TEST_F(RestorerLooksTest, HighContrastAtStartAndWhileRunningShowsTheBannersText) {
    SystemLooks looks;
    looks.SetVisualStylesOff();
    ASSERT_NO_FATAL_FAILURE(StartRestorer());
    const size_t pictureColours = BannerColours().size();
    ASSERT_GT(pictureColours, 4u) << "the picture in the standard look";

    looks.SetHighContrastScheme();
    EXPECT_TRUE(Within([&] { return PixelAt(Window(), 2, 2) == RGB(0, 0, 0); })) << "the face within a second";
    Sleep(300);
    auto expectText = [&](const char* when) {
        const std::map<COLORREF, int> banner = BannerColours();
        // The text's strokes in the scheme's text colour on its face; smoothing may add a few greys between.
        EXPECT_GT(banner.count(RGB(255, 255, 255)) ? banner.at(RGB(255, 255, 255)) : 0, 20) << when;
        EXPECT_GT(banner.count(RGB(0, 0, 0)) ? banner.at(RGB(0, 0, 0)) : 0, 2000) << when;
        for (const auto& [colour, count] : banner)
            if (colour != RGB(0, 0, 0) && colour != RGB(255, 255, 255))
                EXPECT_EQ(GetRValue(colour), GetBValue(colour)) << when << ": a colour of the picture " << Hex(colour);
        ExpectReadable(when);
    };
    expectText("high contrast while running");
    RECT client;
    GetClientRect(Window(), &client);
    for (COLORREF p : test_support::ScreenPixels(Window(), client))
        if (p == looks.Standard(COLOR_BTNFACE)) {
            ADD_FAILURE() << "the standard grey remains";
            break;
        }

    // Started again in the scheme.
    restorer_.reset();
    DeleteFileA(exe_.c_str());
    ASSERT_NO_FATAL_FAILURE(StartRestorer());
    EXPECT_EQ(PixelAt(Window(), 2, 2), RGB(0, 0, 0));
    expectText("high contrast at start");
}

} // namespace
