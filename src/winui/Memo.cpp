/*
 * Creates a read-only, centred, multi-line edit control and colours it from the palette. SetColors
 * stores two palette roles and repaints. OnCtlColor turns those roles into the current palette's
 * colours and brush each time it is called, so it follows a palette change without having the
 * roles set again.
 */
#include "winui/Memo.h"

namespace winui {

bool Memo::Create(HWND parent, int left, int top, int width, int height, bool verticalScrollBar) {
    DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_MULTILINE | ES_CENTER | ES_READONLY | ES_AUTOVSCROLL |
                  (verticalScrollBar ? WS_VSCROLL : 0);
    HWND hwnd = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"", style, left, top, width, height, parent, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
    Attach(hwnd);
    return hwnd != nullptr;
}

void Memo::SetLines(const std::vector<std::string>& lines) {
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i)
            text += "\r\n";
        text += lines[i];
    }
    SetText(text);
}

int Memo::LineCount() const {
    return static_cast<int>(SendMessageW(hwnd_, EM_GETLINECOUNT, 0, 0));
}

void Memo::SetColors(Colour background, Colour text) {
    background_ = background;
    text_ = text;
    InvalidateRect(hwnd_, nullptr, TRUE);
}

HBRUSH Memo::OnCtlColor(HDC dc) {
    SetBkColor(dc, PaletteColour(background_));
    SetTextColor(dc, PaletteColour(text_));
    return Palette::Current().Brush(background_);
}

void Memo::OnPaletteChanged() {
    // The scroll bar is the system's.
    ThemeForMode(hwnd_, L"DarkMode_Explorer");
}

} // namespace winui
