// The real restorer at the display scales people use: started at each DPI, its window, banner and buttons
// take their 96-dpi places scaled, its captions fit, real clicks land on the scaled buttons, and a move to a
// display of another scale lays the window out again without losing its state.
#include <gtest/gtest.h>

#include "display_scale.h"
#include "key_input.h"
#include "restorer_driver.h"
#include "screen_pixels.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace restorer_test;

const char kDone[] = "Archivo Restaurado";
const std::string kName = "copia de seguridad.zip";
enum { kRestaurarButton, kAcercaButton, kSalirButton, kButtonCount };
const wchar_t* const kCaptions[] = {L"Restaurar", L"Acerca de...", L"Salir"};

// The window as designed, at 96 dpi: its client area, the banner's picture (inside the control's sunken edge)
// and the buttons (right and bottom excluded), the focus rectangle's inset and the link zone (the right and bottom are
// the first pixels outside).
constexpr SIZE kClient96 = {274, 130};
constexpr RECT kBanner96 = {22, 5, 250, 73};
constexpr RECT kButtons96[kButtonCount] = {{18, 91, 97, 111}, {100, 91, 173, 111}, {176, 91, 249, 111}};
constexpr int kFocusInset96 = 2;
constexpr RECT kBannerZone96 = {32, 5, 261, 67};

int Scale(int v, UINT dpi) {
    return MulDiv(v, static_cast<int>(dpi), 96);
}

RECT Scaled(const RECT& r, UINT dpi) {
    return RECT{Scale(r.left, dpi), Scale(r.top, dpi), Scale(r.right, dpi), Scale(r.bottom, dpi)};
}

std::string Describe(const RECT& r) {
    char text[64];
    std::snprintf(text, sizeof text, "(%ld, %ld, %ld, %ld)", r.left, r.top, r.right, r.bottom);
    return text;
}

bool WithinOnePixel(const RECT& a, const RECT& b) {
    return std::abs(a.left - b.left) <= 1 && std::abs(a.top - b.top) <= 1 && std::abs(a.right - b.right) <= 1 &&
           std::abs(a.bottom - b.bottom) <= 1;
}

bool Overlap(const RECT& a, const RECT& b) {
    RECT common;
    return IntersectRect(&common, &a, &b) != FALSE;
}

// A control's rectangle in its parent's client coordinates.
RECT PlaceOf(HWND control) {
    RECT r;
    GetWindowRect(control, &r);
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// The part of a control inside its edges, in its parent's client coordinates.
RECT InsideOf(HWND control) {
    RECT r;
    GetClientRect(control, &r);
    MapWindowPoints(control, GetParent(control), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

POINT Centre(const RECT& r) {
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// The captions' font at a DPI: 8 points of "MS Sans Serif", as the window makes it.
HFONT ButtonFont(UINT dpi) {
    return CreateFontW(-MulDiv(8, static_cast<int>(dpi), 72), 0, 0, 0, 0, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                       L"MS Sans Serif");
}

SIZE TextSize(HFONT font, const std::wstring& text) {
    HDC screen = GetDC(nullptr);
    HGDIOBJ previous = SelectObject(screen, font);
    SIZE size{};
    GetTextExtentPoint32W(screen, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(screen, previous);
    ReleaseDC(nullptr, screen);
    return size;
}

using test_support::Pixels;
using test_support::ScreenPixels;

// A button's plain look at a size and DPI: the window's background and the black caption, centred.
Pixels PlainLook(const wchar_t* caption, int width, int height, UINT dpi) {
    return test_support::DrawnPixels(width, height, [&](HDC memory, RECT rect) {
        FillRect(memory, &rect, GetSysColorBrush(COLOR_BTNFACE));
        HFONT font = ButtonFont(dpi);
        HGDIOBJ previousFont = SelectObject(memory, font);
        SetTextColor(memory, RGB(0, 0, 0));
        SetBkMode(memory, TRANSPARENT);
        DrawTextW(memory, caption, -1, &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        SelectObject(memory, previousFont);
        DeleteObject(font);
    });
}

// Pixels of a button that differ from its plain look, leaving out the focus rectangle's ring.
int DifferencesOffTheRing(const Pixels& seen, const Pixels& expected, int width, int height, int inset) {
    int differences = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool column = (x == inset || x == width - 1 - inset) && y >= inset && y <= height - 1 - inset;
            const bool row = (y == inset || y == height - 1 - inset) && x >= inset && x <= width - 1 - inset;
            const std::size_t at = static_cast<std::size_t>(y * width + x);
            if (!column && !row && seen[at] != expected[at])
                ++differences;
        }
    return differences;
}

// A restorer copy beside three real parts, started while the display runs at a given DPI.
class ScaledRestorer {
public:
    explicit ScaledRestorer(UINT dpi) {
        // The pointer off the window, so the buttons show their plain looks until a test moves it.
        SetCursorPos(2, 2);
        for (int i = 0; i < 3; ++i)
            WriteBytes(folder / (kName + "." + std::to_string(i)), Part(i));
        exe = folder / "Restaurador.exe";
        copied = CopyFileA(TemplatePath().c_str(), exe.c_str(), TRUE) != FALSE;
        PatchRestorer(exe, "Restaurador de " + kName, kName, 3);
        testsupport::DisplayScale scale(dpi);
        scaleSet = scale.ok();
        process = std::make_unique<RestorerProcess>(exe, folder.path());
        if (process->Window() == nullptr)
            return;
        for (int i = 0; i < kButtonCount; ++i)
            buttons[i] =
                FindWindowExW(process->Window(), nullptr, L"Button", (std::wstring(L"&") + kCaptions[i]).c_str());
        // The banner comes with the first paint, which places it and then gives it its picture; the window's
        // thread answers the question only once that paint is over.
        WaitUntil([&] {
            banner = FindWindowExW(process->Window(), nullptr, L"Static", nullptr);
            DWORD_PTR image = 0;
            return banner != nullptr &&
                   SendMessageTimeoutW(banner, STM_GETIMAGE, IMAGE_BITMAP, 0, SMTO_ABORTIFHUNG, 5000, &image) != 0 &&
                   image != 0;
        });
        SetForegroundWindow(process->Window());
        WaitUntil([&] { return GetForegroundWindow() == process->Window(); });
    }

    bool Ready() const {
        return copied && scaleSet && process->Window() != nullptr && banner != nullptr && buttons[0] != nullptr &&
               buttons[1] != nullptr && buttons[2] != nullptr;
    }

    HWND Window() const { return process->Window(); }

    static Bytes Part(int i) { return Pattern(i == 2 ? 999 : 5000, static_cast<unsigned>(i)); }

    Bytes Joined() const {
        Bytes all;
        for (int i = 0; i < 3; ++i) {
            Bytes part = Part(i);
            all.insert(all.end(), part.begin(), part.end());
        }
        return all;
    }

    TempDir folder;
    std::string exe;
    bool copied = false;
    bool scaleSet = false;
    std::unique_ptr<RestorerProcess> process;
    HWND buttons[kButtonCount] = {};
    HWND banner = nullptr;
};

// The controls' places against the 96-dpi design scaled to dpi; overlaps are checked among the controls and
// against the client area's edges.
void ExpectLayout(const ScaledRestorer& r, UINT dpi) {
    RECT client;
    GetClientRect(r.Window(), &client);
    std::vector<std::pair<std::string, RECT>> seen = {{"banner", InsideOf(r.banner)}};
    std::vector<RECT> designed = {kBanner96};
    for (int i = 0; i < kButtonCount; ++i) {
        seen.emplace_back("button " + std::to_string(i), PlaceOf(r.buttons[i]));
        designed.push_back(kButtons96[i]);
    }
    for (std::size_t i = 0; i < seen.size(); ++i) {
        const RECT expected = Scaled(designed[i], dpi);
        EXPECT_TRUE(WithinOnePixel(seen[i].second, expected))
            << seen[i].first << " at " << Describe(seen[i].second) << ", expected " << Describe(expected);
    }
    // Whole controls, edges included, stay apart and inside the client area.
    std::vector<RECT> whole = {PlaceOf(r.banner)};
    for (int i = 0; i < kButtonCount; ++i)
        whole.push_back(PlaceOf(r.buttons[i]));
    for (std::size_t i = 0; i < whole.size(); ++i) {
        RECT inside;
        IntersectRect(&inside, &whole[i], &client);
        EXPECT_TRUE(EqualRect(&inside, &whole[i])) << seen[i].first << " leaves the client area";
        for (std::size_t j = i + 1; j < whole.size(); ++j) {
            const bool apartAt96 = !Overlap(designed[i], designed[j]);
            EXPECT_FALSE(apartAt96 && Overlap(whole[i], whole[j])) << seen[i].first << " overlaps " << seen[j].first;
        }
    }
}

// Each caption fits inside its button's focus rectangle, measured with the captions' font, and the screen shows
// every button drawn with that very font.
void ExpectCaptionsFit(const ScaledRestorer& r, UINT dpi) {
    HFONT font = ButtonFont(dpi);
    const int inset = Scale(kFocusInset96, dpi);
    for (int i = 0; i < kButtonCount; ++i) {
        const RECT place = PlaceOf(r.buttons[i]);
        const int width = place.right - place.left, height = place.bottom - place.top;
        const SIZE text = TextSize(font, kCaptions[i]);
        EXPECT_LE(text.cx, width - 2 * (inset + 1)) << "caption " << i << " is wider than its button at " << dpi;
        EXPECT_LE(text.cy, height - 2 * (inset + 1)) << "caption " << i << " is taller than its button at " << dpi;
        const Pixels expected = PlainLook(kCaptions[i], width, height, dpi);
        int differences = -1;
        WaitUntil([&] {
            differences = DifferencesOffTheRing(ScreenPixels(r.Window(), place), expected, width, height, inset);
            return differences == 0;
        });
        EXPECT_EQ(differences, 0) << "button " << i << " is not drawn in its plain look with the font for " << dpi;
    }
    DeleteObject(font);
}

// The title, in the caption's font at dpi, fits between the window's icon and its close box.
void ExpectTitleFits(const ScaledRestorer& r, UINT dpi) {
    using ParametersForDpi = BOOL(WINAPI*)(UINT, UINT, void*, UINT, UINT);
    using MetricForDpi = int(WINAPI*)(int, UINT);
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    auto parameters = reinterpret_cast<ParametersForDpi>(
        reinterpret_cast<void*>(GetProcAddress(user32, "SystemParametersInfoForDpi")));
    auto metric =
        reinterpret_cast<MetricForDpi>(reinterpret_cast<void*>(GetProcAddress(user32, "GetSystemMetricsForDpi")));
    ASSERT_NE(parameters, nullptr);
    ASSERT_NE(metric, nullptr);
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    ASSERT_TRUE(parameters(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, dpi));
    HFONT font = CreateFontIndirectW(&metrics.lfCaptionFont);
    const std::wstring title = WideWindowText(r.Window());
    const SIZE text = TextSize(font, title);
    DeleteObject(font);
    RECT window;
    GetWindowRect(r.Window(), &window);
    const int room = (window.right - window.left) - 2 * metric(SM_CXFIXEDFRAME, dpi) - metric(SM_CXSMICON, dpi) -
                     metric(SM_CXSIZE, dpi) - 2 * Scale(4, dpi);
    EXPECT_LE(text.cx, room) << "the title does not fit its caption at " << dpi;
}

// The banner shows its design drawn for dpi by resources/restorer/draw_pictures.py, pixel for pixel, filling the
// banner's inside.
void ExpectBannerPicture(const ScaledRestorer& r, UINT dpi) {
    const std::string file = "banner_" + std::to_string(MulDiv(static_cast<int>(dpi), 100, 96)) + ".bmp";
    const std::string path = std::string(FRAGMO_BANNER_DIR) + "/" + file;
    HBITMAP picture = static_cast<HBITMAP>(
        LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
    ASSERT_NE(picture, nullptr) << path;
    BITMAP size{};
    GetObjectW(picture, sizeof size, &size);
    const RECT inside = InsideOf(r.banner);
    EXPECT_EQ(inside.right - inside.left, size.bmWidth) << file << " at " << dpi;
    EXPECT_EQ(inside.bottom - inside.top, size.bmHeight) << file << " at " << dpi;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HGDIOBJ previous = SelectObject(memory, picture);
    Pixels drawn;
    for (int y = 0; y < size.bmHeight; ++y)
        for (int x = 0; x < size.bmWidth; ++x)
            drawn.push_back(GetPixel(memory, x, y));
    SelectObject(memory, previous);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    DeleteObject(picture);
    const RECT shown = {inside.left, inside.top, inside.left + size.bmWidth, inside.top + size.bmHeight};
    int differences = -1;
    WaitUntil([&] {
        const Pixels seen = ScreenPixels(r.Window(), shown);
        differences = 0;
        for (std::size_t i = 0; i < seen.size(); ++i)
            differences += seen[i] != drawn[i] ? 1 : 0;
        return differences == 0;
    });
    EXPECT_EQ(differences, 0) << "the banner does not show " << file << " pixel for pixel at " << dpi;
}

class RestorerAtScale : public ::testing::TestWithParam<UINT> {};

TEST_P(RestorerAtScale, LayoutIsTheDesignScaled) {
    const UINT dpi = GetParam();
    ScaledRestorer r(dpi);
    ASSERT_TRUE(r.Ready()) << "the restorer did not start at " << dpi;
    RECT client;
    GetClientRect(r.Window(), &client);
    EXPECT_NEAR(client.right, Scale(kClient96.cx, dpi), 1);
    EXPECT_NEAR(client.bottom, Scale(kClient96.cy, dpi), 1);
    ExpectLayout(r, dpi);
    ExpectBannerPicture(r, dpi);
    ExpectCaptionsFit(r, dpi);
    ExpectTitleFits(r, dpi);
}

TEST_P(RestorerAtScale, RealClicksLandOnTheScaledButtons) {
    const UINT dpi = GetParam();
    ScaledRestorer r(dpi);
    ASSERT_TRUE(r.Ready()) << "the restorer did not start at " << dpi;
    RestorerProcess& p = *r.process;
    const RECT acerca = Scaled(kButtons96[kAcercaButton], dpi);

    // Between two buttons nothing acts.
    const POINT gap = {(Scaled(kButtons96[kRestaurarButton], dpi).right + acerca.left) / 2, Centre(acerca).y};
    ASSERT_TRUE(p.Click(gap));
    EXPECT_EQ(p.WaitForBox(500).window, nullptr) << "a click between the buttons acted";

    // The link zone's last pixel shows the hand, the next one to its right the arrow again. Above 96 dpi that
    // pixel lies outside the 96-dpi zone. The cursors are the restorer's own, so they are told apart, not named.
    const RECT zone = Scaled(kBannerZone96, dpi);
    // The pointer is held at the point (a late echo of an earlier move could bring it back), then the cursor is
    // read once it has stayed the same for a quarter second.
    auto cursorAt = [&](POINT at) {
        test_input::MovePointerTo(r.Window(), at.x, at.y);
        HCURSOR cursor = nullptr;
        int held = 0;
        WaitUntil(
            [&] {
                CURSORINFO info{};
                info.cbSize = sizeof info;
                const HCURSOR seen = GetCursorInfo(&info) ? info.hCursor : nullptr;
                held = seen != nullptr && seen == cursor ? held + 1 : 0;
                cursor = seen;
                Sleep(50);
                return held >= 5;
            },
            5000);
        return held >= 5 ? cursor : nullptr;
    };
    const POINT lastOfZone = {zone.right - 1, zone.bottom - 1};
    const POINT pastZone = {zone.right, zone.bottom - 1};
    const HCURSOR arrow = cursorAt(pastZone);
    ASSERT_NE(arrow, nullptr) << "the cursor past the link zone did not settle at " << dpi;
    const HCURSOR hand = cursorAt(lastOfZone);
    ASSERT_NE(hand, nullptr) << "the cursor over the link zone did not settle at " << dpi;
    EXPECT_NE(hand, arrow) << "no hand over the link zone's last pixel at " << dpi;
    EXPECT_EQ(cursorAt(pastZone), arrow) << "the hand stays past the link zone at " << dpi;

    ASSERT_TRUE(p.Click(Centre(acerca)));
    Box about = p.WaitForBox();
    ASSERT_NE(about.window, nullptr) << "\"Acerca de...\" did not answer a click at its centre at " << dpi;
    EXPECT_NE(about.text.find("Fragmo XL"), std::string::npos) << about.text;
    ASSERT_TRUE(p.CloseBox(about));

    ASSERT_TRUE(p.Click(Centre(Scaled(kButtons96[kRestaurarButton], dpi))));
    Box done = p.WaitForBox();
    ASSERT_NE(done.window, nullptr) << "\"Restaurar\" did not answer a click at its centre at " << dpi;
    EXPECT_EQ(done.text, kDone);
    ASSERT_TRUE(p.CloseBox(done));
    EXPECT_TRUE(ReadBytes(r.folder / kName) == r.Joined());

    ASSERT_TRUE(p.Click(Centre(Scaled(kButtons96[kSalirButton], dpi))));
    DWORD code = 1;
    ASSERT_TRUE(p.WaitForExit(code)) << "\"Salir\" did not answer a click at its centre at " << dpi;
    EXPECT_EQ(code, 0u);
}

INSTANTIATE_TEST_SUITE_P(Dpi, RestorerAtScale, ::testing::Values(96u, 120u, 144u, 192u),
                         [](const ::testing::TestParamInfo<UINT>& param) { return std::to_string(param.param); });

// Between and beyond the usual scales (175 and 250 %) the banner is still its design drawn for that very DPI, with
// no picture of another scale stretched to it.
class BannerAtOtherScale : public ::testing::TestWithParam<UINT> {};

TEST_P(BannerAtOtherScale, IsTheDesignDrawnForThatScale) {
    const UINT dpi = GetParam();
    ScaledRestorer r(dpi);
    ASSERT_TRUE(r.Ready()) << "the restorer did not start at " << dpi;
    ExpectBannerPicture(r, dpi);
}

INSTANTIATE_TEST_SUITE_P(Dpi, BannerAtOtherScale, ::testing::Values(168u, 240u),
                         [](const ::testing::TestParamInfo<UINT>& param) { return std::to_string(param.param); });

// The rectangle the system suggests with WM_DPICHANGED, written into the restorer's own memory: the message
// carries a pointer that is read in the receiving process.
class RemoteRect {
public:
    RemoteRect(DWORD processId, const RECT& rect) {
        process_ = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE, FALSE, processId);
        if (process_ == nullptr)
            return;
        address_ = VirtualAllocEx(process_, nullptr, sizeof rect, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
        if (address_ != nullptr && !WriteProcessMemory(process_, address_, &rect, sizeof rect, nullptr))
            address_ = nullptr;
    }
    ~RemoteRect() {
        if (address_ != nullptr)
            VirtualFreeEx(process_, address_, 0, MEM_RELEASE);
        if (process_ != nullptr)
            CloseHandle(process_);
    }
    RemoteRect(const RemoteRect&) = delete;
    RemoteRect& operator=(const RemoteRect&) = delete;

    LPARAM Address() const { return reinterpret_cast<LPARAM>(address_); }

private:
    HANDLE process_ = nullptr;
    void* address_ = nullptr;
};

// Moved from a 96-dpi display to one at 144 dpi, the window takes the suggested rectangle and the 144-dpi
// layout, and keeps its title, the focus and the buttons' looks.
TEST(RestorerDpiChange, From96To144TheWindowTakesThe144Layout) {
    ScaledRestorer r(96);
    ASSERT_TRUE(r.Ready());
    HWND window = r.Window();
    test_keys::Press(VK_TAB);
    ASSERT_TRUE(WaitUntil([&] { return test_keys::FocusOf(window) == r.buttons[kAcercaButton]; }, 5000));
    const std::wstring title = WideWindowText(window);

    using AdjustForDpi = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
    auto adjust = reinterpret_cast<AdjustForDpi>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "AdjustWindowRectExForDpi")));
    ASSERT_NE(adjust, nullptr);
    RECT before;
    GetWindowRect(window, &before);
    RECT suggested = {0, 0, Scale(kClient96.cx, 144), Scale(kClient96.cy, 144)};
    ASSERT_TRUE(adjust(&suggested, static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongW(window, GWL_EXSTYLE)), 144));
    OffsetRect(&suggested, before.left - suggested.left, before.top - suggested.top);
    RemoteRect remote(r.process->ProcessId(), suggested);
    ASSERT_NE(remote.Address(), 0);
    DWORD_PTR answer = 1;
    ASSERT_TRUE(SendMessageTimeoutW(window, WM_DPICHANGED, MAKEWPARAM(144, 144), remote.Address(), SMTO_ABORTIFHUNG,
                                    10000, &answer));
    EXPECT_EQ(answer, 0u);

    RECT after;
    GetWindowRect(window, &after);
    EXPECT_TRUE(EqualRect(&after, &suggested)) << "took " << Describe(after) << ", suggested " << Describe(suggested);
    ExpectLayout(r, 144);
    ExpectBannerPicture(r, 144);
    ExpectCaptionsFit(r, 144);
    EXPECT_EQ(WideWindowText(window), title);
    EXPECT_EQ(test_keys::FocusOf(window), r.buttons[kAcercaButton]) << "the focus left \"Acerca de...\"";

    // The hit areas moved with the buttons: a click at the 144-dpi centre of "Salir" ends the program.
    ASSERT_TRUE(r.process->Click(Centre(Scaled(kButtons96[kSalirButton], 144))));
    DWORD code = 1;
    ASSERT_TRUE(r.process->WaitForExit(code)) << "\"Salir\" did not answer at its 144-dpi place";
    EXPECT_EQ(code, 0u);
}

} // namespace
