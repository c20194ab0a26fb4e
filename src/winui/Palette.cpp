/*
 * Builds the program's colour for each role from the system's colours and the display mode, and
 * passes a change on to open windows. Palette::Current is one shared palette, built from the
 * system on first use. Take fills a fresh table for the mode, and only when the mode or a colour
 * differs does it store the table and empty the brush cache; Brush then refills that cache one
 * role at a time on demand. ThemeForMode and ClassicOutsideStandard switch a control's theme with
 * the mode and mark it with a window property. ApplyPalette sets the frame and tells every child.
 */
#include "winui/Palette.h"

#include "winui/Window.h"

namespace winui {

namespace {

constexpr int kMinimumContrast = 45; // 4.5:1

// The program's own touches in the standard look.
constexpr COLORREF kLinkBlue = RGB(0, 0, 255);
constexpr COLORREF kLinkPurple = RGB(128, 0, 128);
constexpr COLORREF kBannerBlack = RGB(0, 0, 0);
constexpr COLORREF kBannerWhite = RGB(255, 255, 255);

// The dark palette: every text colour reaches 4.5:1 on every background it is drawn on.
constexpr COLORREF kDarkFace = RGB(32, 32, 32);
constexpr COLORREF kDarkPage = RGB(43, 43, 43);
constexpr COLORREF kDarkWindow = RGB(25, 25, 25);
constexpr COLORREF kDarkText = RGB(240, 240, 240);
constexpr COLORREF kDarkGreyText = RGB(150, 150, 150);
constexpr COLORREF kDarkLink = RGB(110, 180, 255);
constexpr COLORREF kDarkHotLink = RGB(190, 150, 255);
constexpr COLORREF kDarkHighlight = RGB(0, 95, 184);
constexpr COLORREF kDarkEdge = RGB(112, 112, 112);
constexpr COLORREF kDarkShadow = RGB(16, 16, 16);
constexpr COLORREF kDarkLight = RGB(80, 80, 80);
constexpr COLORREF kDarkInfo = RGB(36, 36, 36);
constexpr COLORREF kDarkOffGlyphDark = RGB(150, 150, 150);
constexpr COLORREF kDarkOffGlyphLight = RGB(72, 72, 72);

// A touch of the program's own where it keeps its contrast to what lies behind it, the system's colour if not.
COLORREF Touch(COLORREF own, COLORREF behind, COLORREF system) {
    // Example: in the standard look, link blue on the button face is kept when ContrastAtLeast
    // finds at least the minimum ratio; otherwise the system's hot-light colour is used.
    return colour::ContrastAtLeast(own, behind, kMinimumContrast) ? own : system;
}

} // namespace

PaletteInputs PaletteInputs::FromSystem() {
    PaletteInputs inputs;
    inputs.mode = colour::ReadModeInputs();
    for (int i = 0; i < kSystemColours; ++i)
        inputs.system[static_cast<size_t>(i)] = GetSysColor(i);
    return inputs;
}

Palette& Palette::Current() {
    // A function-local static, built from the system on the first call only; later calls return
    // the same object.
    static Palette palette(PaletteInputs::FromSystem());
    return palette;
}

Palette::Palette(const PaletteInputs& inputs) {
    Take(inputs);
}

HBRUSH Palette::Brush(Colour role) const {
    winui::Brush& brush = brushes_[static_cast<size_t>(role)];
    // Brushes are made on demand, one per role. Take empties the cache when colours change, so the
    // next call here makes a brush with the new colour.
    if (!brush)
        brush.Reset(CreateSolidBrush((*this)[role]));
    return brush.get();
}

bool Palette::Take(const PaletteInputs& inputs) {
    auto sys = [&inputs](int index) { return inputs.system[static_cast<size_t>(index)]; };
    std::array<COLORREF, static_cast<size_t>(Colour::Count)> next{};
    auto set = [&next](Colour role, COLORREF value) { next[static_cast<size_t>(role)] = value; };
    const colour::Mode mode = colour::ModeOf(inputs.mode);
    switch (mode) {
        // The standard look uses the system's colours, with the program's own link and banner
        // colours only where Touch finds enough contrast. BannerShadow reads the BannerText just
        // chosen, and OffGlyphLight copies Page, so those roles must be set first.
        case colour::Mode::Standard:
            set(Colour::Face, sys(COLOR_BTNFACE));
            set(Colour::Text, sys(COLOR_BTNTEXT));
            // The pages' lighter face holds the button text; a scheme whose light is as light as its text
            // (a high-contrast one on black) keeps the face.
            set(Colour::Page, Touch(sys(COLOR_3DLIGHT), sys(COLOR_BTNTEXT), sys(COLOR_BTNFACE)));
            set(Colour::Window, sys(COLOR_WINDOW));
            set(Colour::WindowText, sys(COLOR_WINDOWTEXT));
            set(Colour::GreyText, sys(COLOR_GRAYTEXT));
            set(Colour::Link, Touch(kLinkBlue, sys(COLOR_BTNFACE), sys(COLOR_HOTLIGHT)));
            set(Colour::HotLink, Touch(kLinkPurple, sys(COLOR_BTNFACE), sys(COLOR_HOTLIGHT)));
            set(Colour::Highlight, sys(COLOR_HIGHLIGHT));
            set(Colour::HighlightText, sys(COLOR_HIGHLIGHTTEXT));
            set(Colour::Edge, sys(COLOR_BTNSHADOW));
            set(Colour::Shadow, sys(COLOR_BTNSHADOW));
            set(Colour::Light, sys(COLOR_BTNHIGHLIGHT));
            set(Colour::InfoBack, sys(COLOR_INFOBK));
            set(Colour::InfoText, sys(COLOR_INFOTEXT));
            set(Colour::MenuFace, sys(COLOR_BTNFACE));
            set(Colour::MenuText, sys(COLOR_MENUTEXT));
            set(Colour::MenuGreyText, sys(COLOR_INACTIVECAPTION));
            set(Colour::ProgressFill, sys(COLOR_HIGHLIGHT));
            set(Colour::BannerText, Touch(kBannerBlack, sys(COLOR_BTNFACE), sys(COLOR_BTNTEXT)));
            // The white shadow goes with the black text; with the system's text it would blur it.
            set(Colour::BannerShadow,
                next[static_cast<size_t>(Colour::BannerText)] == kBannerBlack ? kBannerWhite : sys(COLOR_BTNFACE));
            set(Colour::OffGlyphDark, sys(COLOR_BTNSHADOW));
            set(Colour::OffGlyphLight, next[static_cast<size_t>(Colour::Page)]);
            break;
        case colour::Mode::HighContrast:
            // Only the system's colours, each on the background it is made for.
            set(Colour::Face, sys(COLOR_BTNFACE));
            set(Colour::Text, sys(COLOR_BTNTEXT));
            set(Colour::Page, sys(COLOR_BTNFACE));
            set(Colour::Window, sys(COLOR_WINDOW));
            set(Colour::WindowText, sys(COLOR_WINDOWTEXT));
            set(Colour::GreyText, sys(COLOR_GRAYTEXT));
            set(Colour::Link, sys(COLOR_HOTLIGHT));
            set(Colour::HotLink, sys(COLOR_HOTLIGHT));
            set(Colour::Highlight, sys(COLOR_HIGHLIGHT));
            set(Colour::HighlightText, sys(COLOR_HIGHLIGHTTEXT));
            set(Colour::Edge, sys(COLOR_BTNTEXT));
            set(Colour::Shadow, sys(COLOR_BTNSHADOW));
            set(Colour::Light, sys(COLOR_BTNHIGHLIGHT));
            set(Colour::InfoBack, sys(COLOR_INFOBK));
            set(Colour::InfoText, sys(COLOR_INFOTEXT));
            set(Colour::MenuFace, sys(COLOR_MENU));
            set(Colour::MenuText, sys(COLOR_MENUTEXT));
            set(Colour::MenuGreyText, sys(COLOR_GRAYTEXT));
            set(Colour::ProgressFill, sys(COLOR_HIGHLIGHT));
            set(Colour::BannerText, sys(COLOR_BTNTEXT));
            set(Colour::BannerShadow, sys(COLOR_BTNFACE));
            set(Colour::OffGlyphDark, sys(COLOR_GRAYTEXT));
            set(Colour::OffGlyphLight, sys(COLOR_GRAYTEXT));
            break;
        // The dark look uses fixed colours and reads none from the system, so while it stays dark
        // a change of system colours yields an equal table.
        case colour::Mode::Dark:
            set(Colour::Face, kDarkFace);
            set(Colour::Text, kDarkText);
            set(Colour::Page, kDarkPage);
            set(Colour::Window, kDarkWindow);
            set(Colour::WindowText, kDarkText);
            set(Colour::GreyText, kDarkGreyText);
            set(Colour::Link, kDarkLink);
            set(Colour::HotLink, kDarkHotLink);
            set(Colour::Highlight, kDarkHighlight);
            set(Colour::HighlightText, kDarkText);
            set(Colour::Edge, kDarkEdge);
            set(Colour::Shadow, kDarkShadow);
            set(Colour::Light, kDarkLight);
            set(Colour::InfoBack, kDarkInfo);
            set(Colour::InfoText, kDarkText);
            set(Colour::MenuFace, kDarkFace);
            set(Colour::MenuText, kDarkText);
            set(Colour::MenuGreyText, kDarkGreyText);
            set(Colour::ProgressFill, kDarkHighlight);
            set(Colour::BannerText, kDarkText);
            set(Colour::BannerShadow, kDarkShadow);
            set(Colour::OffGlyphDark, kDarkOffGlyphDark);
            set(Colour::OffGlyphLight, kDarkOffGlyphLight);
            break;
    }
    // Returns false when neither mode nor any colour changed, so callers can skip repainting; a
    // system colour change while dark is one such case.
    if (mode == mode_ && next == colours_)
        return false;
    mode_ = mode;
    colours_ = next;
    // Cached brushes hold the old colours; emptying them makes Brush create new ones on next use.
    for (winui::Brush& brush : brushes_)
        brush.Reset();
    return true;
}

namespace {

// EnumChildWindows reaches every descendant; windows with no Window object behind them are
// skipped.
BOOL CALLBACK TellPaletteChanged(HWND child, LPARAM) {
    if (Window* window = Window::FromHandle(child))
        window->OnPaletteChanged();
    return TRUE;
}

} // namespace

void ThemeForMode(HWND control, const wchar_t* darkName) {
    // The property marks controls this function gave the dark theme. Back in a light mode, only
    // those get the default theme again, and other controls keep whatever theme they have.
    static const wchar_t kThemed[] = L"winui.darkTheme";
    if (Palette::Current().Dark()) {
        colour::SetControlTheme(control, darkName);
        SetPropW(control, kThemed, reinterpret_cast<HANDLE>(1));
    } else if (RemovePropW(control, kThemed)) {
        colour::SetControlTheme(control, nullptr);
    }
}

// This uses the same marking as ThemeForMode, but the switch is made whenever the mode is not
// standard, so high contrast gets it as well as dark.
void ClassicOutsideStandard(HWND control) {
    static const wchar_t kClassic[] = L"winui.classic";
    if (!Palette::Current().Standard()) {
        colour::SetControlTheme(control, L"");
        SetPropW(control, kClassic, reinterpret_cast<HANDLE>(1));
    } else if (RemovePropW(control, kClassic)) {
        colour::SetControlTheme(control, nullptr);
    }
}

void ApplyPalette(HWND window) {
    colour::SetDarkFrame(window, Palette::Current().Dark());
    EnumChildWindows(window, TellPaletteChanged, 0);
    // Erasing and invalidating the frame and all children repaints the whole window, so the new
    // frame and colours show at once.
    RedrawWindow(window, nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN);
}

} // namespace winui
