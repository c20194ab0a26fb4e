/*
 * Draws a caption as a custom static that can fit its size to the text, lie over the parent's
 * background, and act as a link with keyboard and accessibility support. The font is the label's
 * own if set, otherwise the one the parent gives through WM_GETFONT or WM_SETFONT, otherwise the
 * stock GUI font. Text, font and accelerator changes refit the size; an own font is made again
 * after a DPI change.
 */
#include "winui/Label.h"

#include "common/AccessibleButton.h"
#include "winui/Utf8.h"
#include "winui/WindowDpi.h"

#include <oleacc.h>

#include <windowsx.h>

namespace winui {

bool Label::Create(HWND parent, int left, int top, int width, int height, const std::string& caption) {
    if (!CreateCustom("winui.Label", 0, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, caption, left, top, width, height,
                      parent))
        return false;
    // The parent's font at creation; a later WM_SETFONT replaces it.
    parentFont_ = reinterpret_cast<HFONT>(SendMessageW(parent, WM_GETFONT, 0, 0));
    return true;
}

void Label::SetCaption(const std::string& caption) {
    SetText(caption);
}

void Label::SetFont(const std::string& face, int points, unsigned style) {
    // Kept so WM_DPICHANGED_AFTERPARENT can make the font again at the new DPI.
    ownFace_ = face;
    ownPoints_ = points;
    ownStyle_ = style;
    ownFont_ = CreatePointFont(face, points, style, DpiOf(hwnd_));
    FitToText();
    InvalidateRect(hwnd_, nullptr, TRUE);
}

HFONT Label::CurrentFont() const {
    if (ownFont_)
        return ownFont_.get();
    return parentFont_ ? parentFont_ : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

void Label::SetTextRole(Colour role) {
    textRole_ = role;
    // Clearing the fixed colour lets the role apply.
    textColour_ = CLR_INVALID;
    InvalidateRect(hwnd_, nullptr, TRUE);
}

void Label::SetTextColour(COLORREF colour) {
    textColour_ = colour;
    InvalidateRect(hwnd_, nullptr, TRUE);
}

void Label::SetBackgroundColour(COLORREF colour) {
    background_ = colour;
    InvalidateRect(hwnd_, nullptr, TRUE);
}

void Label::SetTransparent(bool transparent) {
    transparent_ = transparent;
    InvalidateRect(hwnd_, nullptr, TRUE);
}

void Label::SetAutoSize(bool autoSize) {
    autoSize_ = autoSize;
    FitToText();
}

void Label::SetAlignment(UINT drawTextAlignment) {
    alignment_ = drawTextAlignment;
    InvalidateRect(hwnd_, nullptr, TRUE);
}

void Label::SetShowAccelChar(bool show) {
    showAccelChar_ = show;
    FitToText();
    InvalidateRect(hwnd_, nullptr, TRUE);
}

void Label::SetLink(bool link) {
    link_ = link;
    LONG_PTR style = GetWindowLongPtrW(hwnd_, GWL_STYLE);
    // A link is a tab stop so the keyboard can reach it; the focus rectangle then shows where it
    // is.
    SetWindowLongPtrW(hwnd_, GWL_STYLE, link ? (style | WS_TABSTOP) : (style & ~static_cast<LONG_PTR>(WS_TABSTOP)));
}

UINT Label::DrawFlags() const {
    // Without the accelerator shown, DT_NOPREFIX draws an ampersand as itself.
    return alignment_ | DT_WORDBREAK | (showAccelChar_ ? 0 : DT_NOPREFIX);
}

void Label::FitToText() {
    if (!autoSize_ || !hwnd_)
        return;
    WindowDC dc(hwnd_);
    SelectedObject font(dc.get(), CurrentFont());
    std::wstring text = Widen(Text());
    RECT rect{0, 0, 0, 0};
    // Without word breaks the rectangle takes the longest line's width and the height of all
    // lines; empty text is measured as a space so the label keeps one line's height.
    DrawTextW(dc.get(), text.empty() ? L" " : text.c_str(), -1, &rect, DT_CALCRECT | (DrawFlags() & ~DT_WORDBREAK));
    // Only the size changes; the position stays.
    SetWindowPos(hwnd_, nullptr, 0, 0, rect.right, rect.bottom, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Label::Paint(HDC dc) {
    RECT client;
    GetClientRect(hwnd_, &client);
    // CLR_INVALID as background means the parent shows through, as with transparent set.
    if (transparent_ || background_ == CLR_INVALID)
        PaintParentBackground(hwnd_, dc);
    else
        FillSolid(dc, client, background_);
    SelectedObject font(dc, CurrentFont());
    SetBkMode(dc, TRANSPARENT);
    std::wstring text = Widen(Text());
    if (IsWindowEnabled(hwnd_)) {
        SetTextColor(dc, TextColour());
        DrawTextW(dc, text.c_str(), -1, &client, DrawFlags());
    } else if (!Palette::Current().Standard()) {
        // Outside the standard look, what is off is written in the grey text colour, without the engraving.
        SetTextColor(dc, PaletteColour(Colour::GreyText));
        DrawTextW(dc, text.c_str(), -1, &client, DrawFlags());
    } else {
        // Engraved: light text one pixel down and right, then shadow text in place above it.
        RECT shifted = client;
        OffsetRect(&shifted, 1, 1);
        SetTextColor(dc, PaletteColour(Colour::Light));
        DrawTextW(dc, text.c_str(), -1, &shifted, DrawFlags());
        SetTextColor(dc, PaletteColour(Colour::Shadow));
        DrawTextW(dc, text.c_str(), -1, &client, DrawFlags());
    }
    if (GetFocus() == hwnd_)
        DrawFocusRect(dc, &client);
}

LRESULT Label::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_SETTEXT: {
            // The base class stores the text first, so FitToText measures the new one.
            LRESULT result = PaintedControl::HandleMessage(msg, wParam, lParam);
            FitToText();
            InvalidateRect(hwnd_, nullptr, TRUE);
            return result;
        }
        case WM_ENABLE:
            InvalidateRect(hwnd_, nullptr, TRUE);
            break;
        case WM_SETFONT:
            parentFont_ = reinterpret_cast<HFONT>(wParam);
            FitToText();
            // The low word of lParam asks for a redraw.
            if (LOWORD(lParam))
                InvalidateRect(hwnd_, nullptr, TRUE);
            return 0;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(CurrentFont());
        case WM_DPICHANGED_AFTERPARENT:
            // Only an own font needs remaking; the parent's comes by WM_SETFONT.
            if (ownFont_)
                SetFont(ownFace_, ownPoints_, ownStyle_);
            return 0;
        case WM_GETDLGCODE: {
            // A static for the dialog keys: its accelerator moves on to the next control. A link keeps Enter.
            if (!link_)
                return DLGC_STATIC;
            const auto* key = reinterpret_cast<const MSG*>(lParam);
            const bool enter = key && key->message == WM_KEYDOWN && key->wParam == VK_RETURN;
            // DLGC_WANTMESSAGE only for Enter, so the dialog keys give Enter to the link instead
            // of the default button.
            return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON | (enter ? DLGC_WANTMESSAGE : 0);
        }
        case WM_KEYDOWN:
            // Held down, Enter opens the link once.
            if (link_ && wParam == VK_RETURN) {
                // Bit 30 of lParam is the key's previous state, set on auto-repeat.
                if (!(lParam & (1 << 30)) && OnClick)
                    OnClick();
                return 0;
            }
            break;
        case WM_KEYUP:
            // Space acts on release, like a button.
            if (link_ && wParam == VK_SPACE) {
                if (OnClick)
                    OnClick();
                return 0;
            }
            break;
        case BM_CLICK:
            if (link_ && IsWindowEnabled(hwnd_) && OnClick)
                OnClick();
            return 0;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            InvalidateRect(hwnd_, nullptr, TRUE);
            break;
        case WM_GETOBJECT: {
            LRESULT result = 0;
            // A link answers as an accessible link named by its text; otherwise the base class
            // answers.
            if (link_ && accessible_button::AnswerGetObjectAs(hwnd_, ROLE_SYSTEM_LINK, Widen(Text()).c_str(), wParam,
                                                              lParam, result))
                return result;
            break;
        }
        case WM_SETCURSOR:
            // The hand only over the client area; elsewhere the default cursor handling applies.
            if (handCursor_ && LOWORD(lParam) == HTCLIENT) {
                SetCursor(LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_HAND)));
                return TRUE;
            }
            break;
        case WM_MOUSEMOVE:
            if (OnMouseMove)
                OnMouseMove(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
            return 0;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            down_ = true;
            return 0;
        case WM_LBUTTONUP:
            // A click needs a press on the label first.
            if (down_) {
                down_ = false;
                if (OnClick)
                    OnClick();
            }
            return 0;
        default:
            break;
    }
    return PaintedControl::HandleMessage(msg, wParam, lParam);
}

} // namespace winui
