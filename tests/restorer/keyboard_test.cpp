// The real restorer from the keyboard alone, through the accessibility interface, and its buttons' looks as
// the screen shows them.
#include <gtest/gtest.h>

#include "key_input.h"
#include "param_name.h"
#include "restorer_driver.h"
#include "screen_pixels.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace restorer_test;

const char kDone[] = "Archivo Restaurado";
enum { kRestaurarButton, kAcercaButton, kSalirButton };
const std::string kName = "datos.bin";
const wchar_t* const kCaptions[] = {L"Restaurar", L"Acerca de...", L"Salir"};
const POINT kCentres[] = {kRestaurar, kAcerca, kSalir};
constexpr POINT kEmptyArea = {140, 120};

// A patched restorer beside three real parts, started in their folder.
class RestorerKeys : public ::testing::Test {
protected:
    void SetUp() override {
        // The pointer off the window, so nothing but the keys and the test's own moves reach it.
        SetCursorPos(2, 2);
        for (int i = 0; i < 3; ++i)
            WriteBytes(folder / (kName + "." + std::to_string(i)),
                       Pattern(i == 2 ? 777 : 4000, static_cast<unsigned>(i)));
        exe = folder / "Restaurador.exe";
        ASSERT_TRUE(CopyFileA(TemplatePath().c_str(), exe.c_str(), TRUE));
        PatchRestorer(exe, "Restaurador de " + kName, kName, 3);
        restorer = std::make_unique<RestorerProcess>(exe, folder.path());
        ASSERT_NE(restorer->Window(), nullptr);
        for (int i = 0; i < 3; ++i) {
            std::wstring text = std::wstring(L"&") + kCaptions[i];
            buttons[i] = FindWindowExW(restorer->Window(), nullptr, L"Button", text.c_str());
            ASSERT_NE(buttons[i], nullptr) << "no button control \"" << WindowText(restorer->Window()) << "\" " << i;
        }
        SetForegroundWindow(restorer->Window());
        ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == restorer->Window(); }));
    }

    Bytes Joined() const {
        Bytes all;
        for (int i = 0; i < 3; ++i) {
            Bytes part = Pattern(i == 2 ? 777 : 4000, static_cast<unsigned>(i));
            all.insert(all.end(), part.begin(), part.end());
        }
        return all;
    }

    bool FocusIs(int button) const {
        return WaitUntil([&] { return test_keys::FocusOf(restorer->Window()) == buttons[button]; }, 5000);
    }

    TempDir folder;
    std::string exe;
    std::unique_ptr<RestorerProcess> restorer;
    HWND buttons[3] = {};
};

// Opened, Enter restores at once; the box goes with Enter too, and Esc then ends the program.
TEST_F(RestorerKeys, EnterRestoresAtOnceAndEscLeaves) {
    ASSERT_TRUE(FocusIs(kRestaurarButton)) << "\"Restaurar\" has not the focus when the window opens";
    test_keys::Press(VK_RETURN);
    Box done = restorer->WaitForBox();
    ASSERT_NE(done.window, nullptr) << "Enter did not restore";
    EXPECT_EQ(done.text, kDone);
    SetForegroundWindow(done.window);
    WaitUntil([&] { return GetForegroundWindow() == done.window; });
    test_keys::Press(VK_RETURN);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(done.window); })) << "Enter did not answer the box";
    EXPECT_TRUE(ReadBytes(folder / kName) == Joined());

    SetForegroundWindow(restorer->Window());
    ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == restorer->Window(); }));
    EXPECT_TRUE(FocusIs(kRestaurarButton)) << "the focus did not come back to \"Restaurar\"";
    test_keys::Press(VK_ESCAPE);
    DWORD code = 1;
    ASSERT_TRUE(restorer->WaitForExit(code)) << "Esc did not end the program";
    EXPECT_EQ(code, 0u);
}

TEST_F(RestorerKeys, TabGoesRestaurarAcercaSalirAndShiftTabBack) {
    ASSERT_TRUE(FocusIs(kRestaurarButton));
    const int forward[] = {kAcercaButton, kSalirButton, kRestaurarButton, kAcercaButton};
    for (int expected : forward) {
        test_keys::Press(VK_TAB);
        EXPECT_TRUE(FocusIs(expected)) << "Tab should bring the focus to " << expected;
    }
    const int backward[] = {kRestaurarButton, kSalirButton};
    for (int expected : backward) {
        test_keys::Chord({VK_SHIFT, VK_TAB});
        EXPECT_TRUE(FocusIs(expected)) << "Shift+Tab should bring the focus to " << expected;
    }
    EXPECT_FALSE(Exists(folder / kName)) << "moving the focus restored";
}

enum class Outcome { Restores, About, Exits };

struct KeyCase {
    const char* title;
    std::vector<std::vector<WORD>> chords;
    Outcome outcome;
};

const KeyCase kKeyCases[] = {
    {"Alt+R", {{VK_MENU, 'R'}}, Outcome::Restores},
    {"Alt+A", {{VK_MENU, 'A'}}, Outcome::About},
    {"Alt+S", {{VK_MENU, 'S'}}, Outcome::Exits},
    {"Space", {{VK_SPACE}}, Outcome::Restores},
    {"Tab then Enter", {{VK_TAB}, {VK_RETURN}}, Outcome::About},
    {"Tab then Space", {{VK_TAB}, {VK_SPACE}}, Outcome::About},
    {"Tab twice then Enter", {{VK_TAB}, {VK_TAB}, {VK_RETURN}}, Outcome::Exits},
    {"Shift+Tab then Space", {{VK_SHIFT, VK_TAB}, {VK_SPACE}}, Outcome::Exits},
    {"Tab then Esc", {{VK_TAB}, {VK_ESCAPE}}, Outcome::Exits},
};

class RestorerKeyCases : public RestorerKeys, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(RestorerKeyCases, KeysDoWhatTheButtonsDo) {
    const KeyCase& c = GetParam();
    ASSERT_TRUE(FocusIs(kRestaurarButton));
    for (const auto& chord : c.chords) {
        test_keys::Chord(chord);
        Sleep(100);
    }
    DWORD code = 1;
    switch (c.outcome) {
        case Outcome::Restores: {
            Box done = restorer->WaitForBox();
            EXPECT_EQ(done.text, kDone);
            EXPECT_TRUE(restorer->CloseBox(done));
            EXPECT_TRUE(ReadBytes(folder / kName) == Joined());
            break;
        }
        case Outcome::About: {
            Box about = restorer->WaitForBox();
            ASSERT_NE(about.window, nullptr) << "no About box";
            EXPECT_EQ(GetWindow(about.window, GW_OWNER), restorer->Window());
            EXPECT_NE(about.text.find("Fragmo XL"), std::string::npos) << about.text;
            EXPECT_TRUE(restorer->CloseBox(about));
            EXPECT_FALSE(Exists(folder / kName));
            EXPECT_FALSE(restorer->WaitForExit(code, 300)) << "the program ended";
            break;
        }
        case Outcome::Exits:
            ASSERT_TRUE(restorer->WaitForExit(code)) << "the program did not end";
            EXPECT_EQ(code, 0u);
            EXPECT_FALSE(Exists(folder / kName));
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, RestorerKeyCases, ::testing::ValuesIn(kKeyCases),
                         [](const ::testing::TestParamInfo<KeyCase>& param) {
                             return test_support::ParamName(param.param.title);
                         });

// Each button is a push button named by its caption for screen readers.
TEST_F(RestorerKeys, ButtonsArePushButtonsNamedByTheirCaptions) {
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    for (int i = 0; i < 3; ++i) {
        const test_keys::Accessible seen = test_keys::AccessibleOf(buttons[i]);
        EXPECT_TRUE(seen.read) << "button " << i;
        EXPECT_EQ(seen.role, ROLE_SYSTEM_PUSHBUTTON) << "button " << i;
        EXPECT_EQ(seen.name, kCaptions[i]);
    }
    CoUninitialize();
}

// The pixels of a button's rectangle, as the screen shows them, row by row.
using test_support::Pixels;
// Each rectangle's columns, both ends included; all share rows 91 to 110.
const int kLefts[] = {18, 100, 176};
const int kWidths[] = {96 - 18 + 1, 172 - 100 + 1, 248 - 176 + 1};
constexpr int kTop = 91, kHeight = 20;

Pixels ScreenPixels(HWND window, int button) {
    return test_support::ScreenPixels(window,
                                      RECT{kLefts[button], kTop, kLefts[button] + kWidths[button], kTop + kHeight});
}

enum class Look { Plain, Resting, Hot, Pressed };

// The look as the window's own drawing makes it: a fill (the window's background or light grey), the raised
// edge of the hot look, and the caption in black or blue at 8 points of "MS Sans Serif", centred.
Pixels ExpectedPixels(int button, Look look) {
    const wchar_t* caption = kCaptions[button];
    return test_support::DrawnPixels(kWidths[button], kHeight, [&](HDC memory, RECT rect) {
        HBRUSH fill = look == Look::Plain ? GetSysColorBrush(COLOR_BTNFACE) : CreateSolidBrush(RGB(192, 192, 192));
        FillRect(memory, &rect, fill);
        if (look != Look::Plain)
            DeleteObject(fill);
        if (look == Look::Hot) {
            DrawEdge(memory, &rect, BDR_RAISEDOUTER, BF_LEFT | BF_TOP);
            DrawEdge(memory, &rect, BDR_RAISEDOUTER, BF_RIGHT | BF_BOTTOM);
        }
        HFONT font = CreateFontW(-MulDiv(8, GetDeviceCaps(memory, LOGPIXELSY), 72), 0, 0, 0, 0, FALSE, FALSE, FALSE,
                                 DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                 DEFAULT_PITCH | FF_DONTCARE, L"MS Sans Serif");
        HGDIOBJ previousFont = SelectObject(memory, font);
        SetTextColor(memory, look == Look::Hot || look == Look::Pressed ? RGB(0, 0, 255) : RGB(0, 0, 0));
        SetBkMode(memory, TRANSPARENT);
        DrawTextW(memory, caption, -1, &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        SelectObject(memory, previousFont);
        DeleteObject(font);
    });
}

// Where the focus rectangle lies: a dotted ring two pixels inside the button.
bool OnFocusRing(int width, int x, int y) {
    const bool column = (x == 2 || x == width - 3) && y >= 2 && y <= kHeight - 3;
    const bool row = (y == 2 || y == kHeight - 3) && x >= 2 && x <= width - 3;
    return column || row;
}

struct Difference {
    int elsewhere = 0; // pixels that differ off the focus ring
    int onRing = 0;
};

Difference Compare(int button, const Pixels& seen, const Pixels& expected) {
    const int width = kWidths[button];
    Difference d;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < width; ++x)
            if (seen[static_cast<std::size_t>(y * width + x)] != expected[static_cast<std::size_t>(y * width + x)])
                ++(OnFocusRing(width, x, y) ? d.onRing : d.elsewhere);
    return d;
}

// Each button shows each of its looks exactly as before; only the focused one adds its focus rectangle.
TEST_F(RestorerKeys, LooksAreTheWindowsOwnWithAFocusRectangleOnTheFocusedButton) {
    ASSERT_TRUE(FocusIs(kRestaurarButton));
    HWND window = restorer->Window();
    // pointer: where the pointer stands for this look, or nullptr while it is off the window.
    auto check = [&](int button, Look look, const char* what, const POINT* pointer = nullptr) {
        const Pixels expected = ExpectedPixels(button, look);
        Difference d;
        // Drawing follows the input a moment later. A late echo of an earlier move can bring the pointer back
        // for a moment, so the move is made again while waiting; at the same place it changes nothing.
        WaitUntil(
            [&] {
                if (pointer)
                    test_input::SendPointer(window, *pointer, 0);
                return (d = Compare(button, ScreenPixels(window, button), expected)).elsewhere == 0;
            },
            3000);
        EXPECT_EQ(d.elsewhere, 0) << what << " look of button " << button << " differs";
        if (button == kRestaurarButton)
            EXPECT_GT(d.onRing, 0) << "the focused button shows no focus rectangle (" << what << ")";
        else
            EXPECT_EQ(d.onRing, 0) << "button " << button << " without the focus shows a ring (" << what << ")";
    };
    for (int button = 0; button < 3; ++button)
        check(button, Look::Plain, "plain");
    ASSERT_TRUE(restorer->MoveTo(kEmptyArea));
    check(kAcercaButton, Look::Resting, "resting", &kEmptyArea);
    check(kSalirButton, Look::Resting, "resting", &kEmptyArea);
    for (int button = 0; button < 3; ++button) {
        ASSERT_TRUE(restorer->MoveTo(kCentres[button]));
        check(button, Look::Hot, "hot", &kCentres[button]);
        restorer->Press(kCentres[button]);
        check(button, Look::Pressed, "pressed", &kCentres[button]);
        ASSERT_TRUE(restorer->MoveTo(kEmptyArea));
        check(button, Look::Resting, "resting", &kEmptyArea);
        restorer->Release(kEmptyArea);
    }
    EXPECT_FALSE(Exists(folder / kName));
    DWORD code = 0;
    EXPECT_FALSE(restorer->WaitForExit(code, 300)) << "a press released elsewhere acted";
}

} // namespace
