/*
 * Creates a bordered one-line EDIT and subclasses it with KeyFilterProc, which FlatComboBox also
 * puts on its edit child. The subclass data points at the owner's OnKeyPress member, which sees
 * each WM_CHAR before the edit does; when the edit has WS_BORDER, the standard border is painted
 * over with a one-pixel shadow-coloured frame after the default non-client painting. EN_CHANGE
 * runs OnChange.
 */
#include "winui/FlatEdit.h"

#include "winui/Gdi.h"

#include <commctrl.h>

namespace winui {

namespace {
constexpr UINT_PTR kSubclassId = 0x46455444; // one subclass per edit
}

bool FlatEdit::Create(HWND parent, int left, int top, int width, int height, bool readOnly) {
    DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL | (readOnly ? ES_READONLY : 0);
    HWND hwnd = CreateWindowExW(0, L"EDIT", L"", style, left, top, width, height, parent, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
    Attach(hwnd);
    if (!hwnd)
        return false;
    // The data is the address of the OnKeyPress member, so this object must stay at its address
    // while the window lives.
    SetWindowSubclass(hwnd, KeyFilterProc, kSubclassId, reinterpret_cast<DWORD_PTR>(&OnKeyPress));
    return true;
}

void FlatEdit::SetText(const std::string& text) {
    // WM_SETTEXT makes an edit report EN_CHANGE even for the same text, so an equal text is not
    // sent at all.
    if (Text() != text)
        Window::SetText(text);
}

bool FlatEdit::OnCommand(WORD code) {
    if (code != EN_CHANGE)
        return false;
    if (OnChange)
        OnChange();
    return true;
}

HBRUSH FlatEdit::OnCtlColor(HDC dc) {
    // Also read-only, the box keeps the window colour.
    SetBkColor(dc, GetSysColor(COLOR_WINDOW));
    SetTextColor(dc, GetSysColor(IsWindowEnabled(hwnd_) ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
    return GetSysColorBrush(COLOR_WINDOW);
}

void FlatEdit::PaintFlatFrame(HWND hwnd) {
    WindowDC dc(hwnd, WindowDC::kWholeWindow);
    RECT rect;
    GetWindowRect(hwnd, &rect);
    // Moving the window rectangle to the origin gives the whole window in window-DC coordinates,
    // so the frame lies where the border was drawn.
    OffsetRect(&rect, -rect.left, -rect.top);
    FrameRect(dc.get(), &rect, GetSysColorBrush(COLOR_BTNSHADOW));
}

LRESULT CALLBACK FlatEdit::KeyFilterProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                         DWORD_PTR data) {
    switch (msg) {
        case WM_CHAR: {
            auto* handler = reinterpret_cast<std::function<void(wchar_t&)>*>(data);
            if (handler && *handler) {
                // The handler sees the UTF-16 unit as typed; a character it leaves alone goes on as typed, one it
                // replaces goes on replaced.
                const auto typed = static_cast<wchar_t>(wParam);
                wchar_t key = typed;
                try {
                    (*handler)(key);
                } catch (...) {
                    key = 0;
                }
                if (key == 0)
                    return 0;
                if (key != typed)
                    wParam = static_cast<WPARAM>(key);
            }
            break;
        }
        case WM_NCPAINT:
            // An edit without WS_BORDER keeps its default non-client painting.
            if (GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_BORDER) {
                LRESULT result = DefSubclassProc(hwnd, msg, wParam, lParam);
                PaintFlatFrame(hwnd);
                return result;
            }
            break;
        case WM_NCDESTROY:
            RemoveWindowSubclass(hwnd, KeyFilterProc, id);
            break;
        default:
            break;
    }
    return DefSubclassProc(hwnd, msg, wParam, lParam);
}

} // namespace winui
