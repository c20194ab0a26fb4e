#include "winui/StatusBar.h"

#include "winui/Gdi.h"
#include "winui/Utf8.h"

#include <commctrl.h>

namespace winui {

bool StatusBar::Create(HWND parent, int left, int top, int width, int height) {
    // No size grip: the windows that carry it have a fixed size.
    HWND hwnd = CreateWindowExW(0, STATUSCLASSNAMEW, L"", WS_CHILD | WS_VISIBLE | CCS_NOPARENTALIGN | CCS_NORESIZE,
                                left, top, width, height, parent, nullptr, GetModuleHandleW(nullptr), nullptr);
    Attach(hwnd);
    return hwnd != nullptr;
}

void StatusBar::SetPanels(const std::vector<PanelSpec>& panels) {
    panels_ = panels;
    std::vector<int> rightEdges;
    int right = 0;
    for (const PanelSpec& panel : panels) {
        right += panel.width;
        rightEdges.push_back(right);
    }
    // The last panel reaches the right edge.
    if (!rightEdges.empty())
        rightEdges.back() = -1;
    SendMessageW(hwnd_, SB_SETPARTS, rightEdges.size(), reinterpret_cast<LPARAM>(rightEdges.data()));
}

void StatusBar::SetPanelText(int panel, const std::string& text) {
    // A tab before the text centres it, two tabs put it on the right.
    Align align = panel < PanelCount() ? panels_[static_cast<size_t>(panel)].align : Align::Left;
    std::string shown = align == Align::Center ? "\t" + text : align == Align::Right ? "\t\t" + text : text;
    std::wstring wide = Widen(shown);
    SendMessageW(hwnd_, SB_SETTEXTW, static_cast<WPARAM>(panel), reinterpret_cast<LPARAM>(wide.c_str()));
}

std::string StatusBar::PanelText(int panel) const {
    auto length = LOWORD(SendMessageW(hwnd_, SB_GETTEXTLENGTHW, static_cast<WPARAM>(panel), 0));
    std::wstring wide(static_cast<size_t>(length) + 1, L'\0');
    SendMessageW(hwnd_, SB_GETTEXTW, static_cast<WPARAM>(panel), reinterpret_cast<LPARAM>(wide.data()));
    wide.resize(length);
    std::string text = Narrow(wide);
    // Without the tabs that place it.
    size_t start = text.find_first_not_of('\t');
    return start == std::string::npos ? std::string() : text.substr(start);
}

int StatusBar::PanelWidthFor(const std::string& text) const {
    std::wstring wide = Widen(text);
    WindowDC dc(hwnd_);
    SelectedObject font(dc.get(), reinterpret_cast<HFONT>(SendMessageW(hwnd_, WM_GETFONT, 0, 0)));
    SIZE size{};
    GetTextExtentPoint32W(dc.get(), wide.c_str(), static_cast<int>(wide.size()), &size);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc.get(), &metrics);
    // The borders between panels and the margins inside them, as the bar lays out its text.
    int borders[3] = {};
    SendMessageW(hwnd_, SB_GETBORDERS, 0, reinterpret_cast<LPARAM>(borders));
    return size.cx + 2 * borders[2] + 2 * metrics.tmAveCharWidth;
}

} // namespace winui
