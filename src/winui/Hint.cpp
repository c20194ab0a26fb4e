#include "winui/Hint.h"

#include "common/Dpi.h"
#include "winui/Utf8.h"
#include "winui/Palette.h"

#include <commctrl.h>

namespace winui {

namespace {
TTTOOLINFOW ToolFor(HWND tip, HWND control) {
    TTTOOLINFOW tool{};
    // The first version of the record, which every version of the common controls accepts.
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = tip ? GetParent(control) : nullptr;
    tool.uId = reinterpret_cast<UINT_PTR>(control);
    return tool;
}
} // namespace

Hint& Hint::Instance() {
    static Hint hint;
    return hint;
}

bool Hint::Create() {
    if (tip_ && IsWindow(tip_))
        return true;
    // WS_BORDER without the drop shadow and balloon styles: a plain rectangle with a single line round it.
    tip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | WS_BORDER | TTS_ALWAYSTIP | TTS_NOPREFIX,
                           CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
    if (!tip_)
        return false;
    ApplyFont();
    TakePalette();
    return true;
}

void Hint::TakePalette() {
    if (!tip_)
        return;
    // Themed, the tip takes the theme's colours; the dark theme where the system has one.
    ThemeForMode(tip_, L"DarkMode_Explorer");
    SendMessageW(tip_, TTM_SETTIPBKCOLOR, PaletteColour(Colour::InfoBack), 0);
    SendMessageW(tip_, TTM_SETTIPTEXTCOLOR, PaletteColour(Colour::InfoText), 0);
}

void Hint::ApplyFont() {
    const UINT dpi = dpi_ ? dpi_ : dpi::System();
    font_ = CreatePointFont("MS Sans Serif", 8, kFontRegular, dpi);
    SendMessageW(tip_, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
    SendMessageW(tip_, TTM_SETMAXTIPWIDTH, 0, dpi::Scale(400, dpi));
}

void Hint::SetDpi(UINT dpi) {
    dpi_ = dpi;
    if (tip_ && IsWindow(tip_))
        ApplyFont();
}

void Hint::Purge() {
    if (!tip_)
        return;
    for (int i = static_cast<int>(SendMessageW(tip_, TTM_GETTOOLCOUNT, 0, 0)) - 1; i >= 0; --i) {
        TTTOOLINFOW tool{};
        tool.cbSize = TTTOOLINFOW_V2_SIZE;
        if (SendMessageW(tip_, TTM_ENUMTOOLSW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&tool)) &&
            !IsWindow(reinterpret_cast<HWND>(tool.uId)))
            SendMessageW(tip_, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
}

int Hint::Count() {
    Purge();
    return tip_ ? static_cast<int>(SendMessageW(tip_, TTM_GETTOOLCOUNT, 0, 0)) : 0;
}

void Hint::Set(HWND control, const std::string& text) {
    Purge();
    Remove(control);
    if (text.empty() || !control || !Create())
        return;
    TTTOOLINFOW tool = ToolFor(tip_, control);
    std::wstring wide = Widen(text);
    tool.lpszText = wide.data();
    SendMessageW(tip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

void Hint::Remove(HWND control) {
    if (!tip_ || !control)
        return;
    TTTOOLINFOW tool = ToolFor(tip_, control);
    SendMessageW(tip_, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

} // namespace winui
