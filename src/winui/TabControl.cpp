/*
 * Draws its own tab strip across the top of a container and keeps the index of the active tab.
 * Measure sets the strip height and each tab's width, the caption in the window's font plus
 * padding, both scaled for the window's DPI. TabRect lays the tabs out left to right from these
 * widths, and Paint, TabAt and the focus handling all take their rectangles from it. Clicks, the
 * left and right arrows and the select message change the active tab through SetActiveTab, which
 * repaints the strip and then calls OnTabChanged. Widths are measured again for new tabs, a new
 * font and a DPI change.
 */
#include "winui/TabControl.h"

#include "winui/Gdi.h"
#include "winui/TabStripObject.h"
#include "winui/Utf8.h"
#include "winui/WindowDpi.h"

#include <windowsx.h>

namespace winui {

bool TabControl::Create(HWND parent, int left, int top, int width, int height) {
    // A tab stop, so the strip can take the focus from the keyboard.
    return CreateContainer("winui.TabControl", WS_VISIBLE | WS_TABSTOP | WS_CLIPCHILDREN, 0, parent, left, top, width,
                           height);
}

void TabControl::SetTabs(const std::vector<std::string>& tabs) {
    tabs_ = tabs;
    // An active index beyond the new list falls back to the first tab.
    if (active_ >= TabCount())
        active_ = 0;
    Measure();
    InvalidateRect(hwnd_, nullptr, TRUE);
}

void TabControl::Measure() {
    widths_.clear();
    stripHeight_ = Scaled(kStripHeight, hwnd_);
    const int padding = Scaled(20, hwnd_);
    WindowDC dc(hwnd_);
    // Measured in the window's font, so a later font takes effect only through another Measure.
    SelectedObject font(dc.get(), Font());
    for (const std::string& tab : tabs_) {
        SIZE size{};
        std::wstring text = Widen(tab);
        GetTextExtentPoint32W(dc.get(), text.c_str(), static_cast<int>(text.size()), &size);
        widths_.push_back(size.cx + padding);
    }
}

// Widths of 60 and 80 put tab 1 at left 60 and right 140, from 0 down to the strip height. An
// index beyond the widths gives an empty rectangle after the last tab.
RECT TabControl::TabRect(int index) const {
    int left = 0;
    for (int i = 0; i < index && i < static_cast<int>(widths_.size()); ++i)
        left += widths_[static_cast<size_t>(i)];
    int width = index < static_cast<int>(widths_.size()) ? widths_[static_cast<size_t>(index)] : 0;
    return RECT{left, 0, left + width, stripHeight_};
}

int TabControl::TabAt(int x, int y) const {
    for (int i = 0; i < TabCount(); ++i) {
        RECT rect = TabRect(i);
        POINT point{x, y};
        // PtInRect leaves out the right edge, so a point on the boundary between two tabs falls to
        // the right-hand one.
        if (PtInRect(&rect, point))
            return i;
    }
    return -1;
}

void TabControl::SetActiveTab(int index) {
    // Indexes out of range and the tab already active are ignored, so OnTabChanged fires only on a
    // real change.
    if (index < 0 || index >= TabCount() || index == active_)
        return;
    active_ = index;
    RECT strip{0, 0, 0, stripHeight_};
    GetClientRect(hwnd_, &strip);
    // The repaint covers the strip and the one row below it; the pages are left alone.
    strip.bottom = stripHeight_ + 1;
    InvalidateRect(hwnd_, &strip, TRUE);
    // Called after the index is set and the repaint is queued, so the handler reads the new active
    // tab.
    if (OnTabChanged)
        OnTabChanged();
}

void TabControl::Paint(HDC dc) {
    RECT client;
    GetClientRect(hwnd_, &client);
    FillRect(dc, &client, Brush());
    SelectedObject font(dc, Font());
    SetBkMode(dc, TRANSPARENT);
    Pen shadow(CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW)));
    SelectedObject pen(dc, shadow.get());
    // The frame of the page area, open under the active tab.
    RECT active = TabRect(active_);
    // The line under the strip, at stripHeight_ - 1, runs up to the active tab's left and on from
    // its right. The gap lets the active tab open into the page.
    MoveToEx(dc, 0, stripHeight_ - 1, nullptr);
    LineTo(dc, active.left, stripHeight_ - 1);
    MoveToEx(dc, active.right - 1, stripHeight_ - 1, nullptr);
    LineTo(dc, client.right, stripHeight_ - 1);
    MoveToEx(dc, 0, stripHeight_ - 1, nullptr);
    LineTo(dc, 0, client.bottom - 1);
    LineTo(dc, client.right - 1, client.bottom - 1);
    // LineTo leaves out its end point, so ending at stripHeight_ - 2 draws the right side up to
    // the strip's bottom line.
    LineTo(dc, client.right - 1, stripHeight_ - 2);
    // Every tab can be clicked, so every caption is drawn in the text colour; an inactive tab stands lower,
    // on a lighter face.
    // How much lower an inactive tab stands, and the focus frame's inset, scale with the DPI; the lines stay one
    // pixel wide.
    const int lower = Scaled(2, hwnd_), insetX = Scaled(3, hwnd_), insetY = Scaled(2, hwnd_);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    for (int i = 0; i < TabCount(); ++i) {
        RECT tab = TabRect(i);
        bool isActive = i == active_;
        // An inactive tab is filled inside its outline from its lowered top downwards.
        if (!isActive) {
            RECT inner{tab.left + 1, tab.top + lower, tab.right - 1, tab.bottom - 1};
            FillRect(dc, &inner, GetSysColorBrush(COLOR_3DLIGHT));
        }
        MoveToEx(dc, tab.left, tab.bottom - 1, nullptr);
        LineTo(dc, tab.left, tab.top + (isActive ? 0 : lower));
        LineTo(dc, tab.right - 1, tab.top + (isActive ? 0 : lower));
        // Drawn to tab.bottom because LineTo stops one pixel short, so the right side ends at
        // bottom - 1 like the left.
        LineTo(dc, tab.right - 1, tab.bottom);
        RECT text = tab;
        if (!isActive)
            text.top += lower;
        std::wstring caption = Widen(tabs_[static_cast<size_t>(i)]);
        DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        // The focus frame goes only on the active tab, and only while the control has the focus;
        // WM_SETFOCUS and WM_KILLFOCUS repaint that tab.
        if (isActive && GetFocus() == hwnd_) {
            RECT focus{tab.left + insetX, tab.top + insetY, tab.right - insetX, tab.bottom - insetY};
            DrawFocusRect(dc, &focus);
        }
    }
}

LRESULT TabControl::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    // The tab's index arrives in wParam; a nonzero lParam moves the focus here before the tab is
    // chosen.
    if (msg == TabStripSelectMessage()) {
        if (lParam)
            SetFocus(hwnd_);
        SetActiveTab(static_cast<int>(wParam));
        return 0;
    }
    switch (msg) {
        case WM_SETFONT:
            // The container handles the font first, and Measure then measures the captions in the
            // window's font as it is afterwards.
            Container::HandleMessage(msg, wParam, lParam);
            Measure();
            return 0;
        case WM_DPICHANGED_AFTERPARENT:
            // The strip height and padding are rescaled for the new DPI, and the whole control is
            // repainted.
            Measure();
            InvalidateRect(hwnd_, nullptr, TRUE);
            return 0;
        case WM_LBUTTONDOWN: {
            // The focus is taken even when the click misses every tab.
            SetFocus(hwnd_);
            int tab = TabAt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
            if (tab >= 0)
                SetActiveTab(tab);
            return 0;
        }
        case WM_GETDLGCODE:
            // Asks the dialog manager to pass the arrow keys here instead of using them to move
            // between controls.
            return DLGC_WANTARROWS;
        case WM_KEYDOWN:
            // There is no wrap-around: left on the first tab and right on the last do nothing.
            if (wParam == VK_LEFT && active_ > 0)
                SetActiveTab(active_ - 1);
            else if (wParam == VK_RIGHT && active_ + 1 < TabCount())
                SetActiveTab(active_ + 1);
            return 0;
        case WM_GETOBJECT: {
            LRESULT result = 0;
            // Object requests this does not answer go on to the container.
            if (AnswerTabStripObject(hwnd_, wParam, lParam, result))
                return result;
            break;
        }
        case WM_SETFOCUS:
        case WM_KILLFOCUS: {
            // Only the active tab carries the focus frame, so only its rectangle is repainted; the
            // message then goes on to the container.
            RECT strip = TabRect(active_);
            InvalidateRect(hwnd_, &strip, TRUE);
            break;
        }
        default:
            break;
    }
    return Container::HandleMessage(msg, wParam, lParam);
}

} // namespace winui
