/*
 * Draws and runs a self-painted button on top of PaintedControl. The message handler turns mouse,
 * key, capture and focus messages into the hot_ and down_ flags, and Paint reads those flags with
 * the window's enabled state to choose the frame, the picture state and the caption colours. The
 * picture is one bitmap holding one or two states side by side; a one-state picture also keeps a
 * derived disabled copy, rebuilt when the palette changes. A mouse release, Enter, Space and
 * BM_CLICK all end in Click, which runs OnClick only for an enabled, visible window.
 */
#include "winui/FlatButton.h"

#include "common/AccessibleButton.h"
#include "winui/Hint.h"
#include "winui/Palette.h"
#include "winui/Utf8.h"
#include "winui/WindowDpi.h"

#include <windowsx.h>

namespace winui {

namespace {
constexpr int kGlyphGap = 4;
}

// The hint entry is keyed by the window handle; it is removed here for a button whose handle is
// still set, and WM_DESTROY removes it as well.
FlatButton::~FlatButton() {
    if (hwnd_)
        Hint::Instance().Remove(hwnd_);
}

bool FlatButton::Create(HWND parent, int left, int top, int width, int height, const std::string& caption,
                        bool tabStop) {
    DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | (tabStop ? WS_TABSTOP : 0);
    if (!CreateCustom("winui.FlatButton", 0, style, caption, left, top, width, height, parent))
        return false;
    // The button starts with the parent's font; WM_SETFONT replaces it later, and a null font
    // makes Paint use DEFAULT_GUI_FONT.
    font_ = reinterpret_cast<HFONT>(SendMessageW(parent, WM_GETFONT, 0, 0));
    return true;
}

void FlatButton::SetCaption(const std::string& caption) {
    SetText(caption);
    InvalidateRect(hwnd_, nullptr, TRUE);
}

void FlatButton::SetGlyph(Bitmap glyph, int states) {
    glyph_ = std::move(glyph);
    // Any count other than 2 becomes 1, so glyphStates_ is always 1 or 2 and the divisions in
    // GlyphSize and Paint never divide by zero.
    glyphStates_ = states == 2 ? 2 : 1;
    MakeDisabledGlyph();
    if (hwnd_)
        InvalidateRect(hwnd_, nullptr, TRUE);
}

void FlatButton::MakeDisabledGlyph() {
    // Only a one-state picture needs a derived disabled copy; a two-state picture draws its right
    // half instead, so the copy is emptied.
    disabledGlyph_ = glyphStates_ == 1 ? MakeDisabledBitmap(glyph_.get()) : Bitmap();
}

void FlatButton::OnPaletteChanged() {
    // The greys of a picture that is off are the palette's.
    MakeDisabledGlyph();
}

bool FlatButton::LoadGlyph(const char* resourceName, int states) {
    HBITMAP bitmap = LoadScaledBitmap(resourceName, DpiOf(hwnd_), LR_CREATEDIBSECTION);
    if (!bitmap)
        return false;
    SetGlyph(Bitmap(bitmap), states);
    // The name is kept only after a successful load, so that WM_DPICHANGED_AFTERPARENT can load
    // the same resource again at the new scale.
    glyphResource_ = resourceName;
    return true;
}

SIZE FlatButton::GlyphSize() const {
    BITMAP info{};
    if (!glyph_ || !GetObjectW(glyph_.get(), sizeof info, &info))
        return SIZE{0, 0};
    // A two-state picture counts half its width: a 32 x 16 bitmap gives 16 x 16.
    return SIZE{info.bmWidth / glyphStates_, info.bmHeight};
}

void FlatButton::SetHint(const std::string& hint) {
    hint_ = hint;
    Hint::Instance().Set(hwnd_, hint);
}

void FlatButton::SetTabStop(bool tabStop) {
    LONG_PTR style = GetWindowLongPtrW(hwnd_, GWL_STYLE);
    SetWindowLongPtrW(hwnd_, GWL_STYLE, tabStop ? (style | WS_TABSTOP) : (style & ~static_cast<LONG_PTR>(WS_TABSTOP)));
}

std::wstring FlatButton::AccessibleName() const {
    if (!accessibleName_.empty())
        return Widen(accessibleName_);
    std::wstring caption;
    // The caption as read, without its accelerator's mark ("&&" is a plain "&").
    const std::wstring text = Widen(Text());
    // Each '&' with a character after it is dropped and that character kept, so "Save &As" reads
    // "Save As" and "A && B" reads "A & B"; a lone '&' at the end stays.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'&' && i + 1 < text.size())
            ++i;
        caption += text[i];
    }
    return caption.empty() ? Widen(hint_) : caption;
}

void FlatButton::Click() {
    if (hwnd_ && IsWindowEnabled(hwnd_) && IsWindowVisible(hwnd_) && OnClick)
        OnClick();
}

// True only when the topmost window under the cursor is the button itself, so a window covering it
// or the pointer being elsewhere makes it false.
bool FlatButton::PointerInside() const {
    POINT point;
    GetCursorPos(&point);
    return WindowFromPoint(point) == hwnd_;
}

void FlatButton::SetHot(bool hot) {
    // Repaints only on a change, so the stream of moves inside the button does not invalidate it
    // each time.
    if (hot_ == hot)
        return;
    hot_ = hot;
    InvalidateRect(hwnd_, nullptr, TRUE);
}

void FlatButton::Paint(HDC dc) {
    RECT client;
    GetClientRect(hwnd_, &client);
    PaintParentBackground(hwnd_, dc);
    bool enabled = IsWindowEnabled(hwnd_) != FALSE;
    // Pressed needs both flags: while the button is held (down_), moving the pointer out clears
    // hot_ and shows it raised, and moving back shows it pressed again.
    bool pressed = enabled && down_ && hot_;
    // A flat button shows a frame only while enabled and under the pointer or held; the edge's
    // last argument is false only while pressed.
    if (enabled && (hot_ || down_))
        DrawThinEdge(dc, client, !pressed);

    // The picture and the caption are centred together; a pressed button moves them one pixel.
    std::wstring caption = Widen(Text());
    SelectedObject font(dc, font_ ? font_ : GetStockObject(DEFAULT_GUI_FONT));
    RECT textRect{0, 0, 0, 0};
    // DT_CALCRECT measures without drawing; with no caption textRect stays empty, so textWidth is
    // 0.
    if (!caption.empty())
        DrawTextW(dc, caption.c_str(), -1, &textRect, DT_SINGLELINE | DT_CALCRECT);
    BITMAP info{};
    int glyphWidth = 0, glyphHeight = 0;
    if (glyph_ && GetObjectW(glyph_.get(), sizeof info, &info)) {
        glyphWidth = info.bmWidth / glyphStates_;
        glyphHeight = info.bmHeight;
    }
    int textWidth = textRect.right - textRect.left, textHeight = textRect.bottom - textRect.top;
    const int gap = Scaled(kGlyphGap, hwnd_);
    // The gap counts only when there are both a picture and a caption. With a 16-pixel picture, a
    // 40-pixel caption and a 4-pixel gap the total is 60, so in an 80-pixel-wide button x starts
    // at 10.
    int total = glyphWidth + textWidth + (glyphWidth && textWidth ? gap : 0);
    int x = (client.right - total) / 2 + (pressed ? 1 : 0);
    int shift = pressed ? 1 : 0;
    if (glyphWidth) {
        int y = (client.bottom - glyphHeight) / 2 + shift;
        // The choice goes high contrast first, then enabled (left half), then disabled two-state
        // (right half, starting at glyphWidth), then the derived copy; a disabled one-state
        // picture without a copy is not drawn.
        if (Palette::Current().HighContrast()) {
            // In high contrast the picture's shape is drawn in the text's colour.
            Bitmap shape =
                MakeSilhouette(glyph_.get(), glyphWidth, PaletteColour(enabled ? Colour::Text : Colour::GreyText));
            DrawTransparent(dc, x, y, shape.get(), 0, 0, glyphWidth, glyphHeight);
        } else if (enabled)
            DrawTransparent(dc, x, y, glyph_.get(), 0, 0, glyphWidth, glyphHeight);
        else if (glyphStates_ == 2)
            DrawTransparent(dc, x, y, glyph_.get(), glyphWidth, 0, glyphWidth, glyphHeight);
        else if (disabledGlyph_)
            DrawTransparent(dc, x, y, disabledGlyph_.get(), 0, 0, glyphWidth, glyphHeight);
        x += glyphWidth + gap;
    }
    if (textWidth) {
        RECT rect{x, (client.bottom - textHeight) / 2 + shift, x + textWidth, 0};
        rect.bottom = rect.top + textHeight;
        SetBkMode(dc, TRANSPARENT);
        // The engraved look is used only for a disabled button in the standard palette; other
        // palettes draw disabled text in their grey.
        if (enabled || !Palette::Current().Standard()) {
            SetTextColor(dc, PaletteColour(enabled ? Colour::Text : Colour::GreyText));
            DrawTextW(dc, caption.c_str(), -1, &rect, DT_SINGLELINE);
        } else {
            // The engraved look of disabled text: a light copy one pixel down and right, the grey on top.
            OffsetRect(&rect, 1, 1);
            SetTextColor(dc, PaletteColour(Colour::Light));
            DrawTextW(dc, caption.c_str(), -1, &rect, DT_SINGLELINE);
            OffsetRect(&rect, -1, -1);
            SetTextColor(dc, PaletteColour(Colour::Shadow));
            DrawTextW(dc, caption.c_str(), -1, &rect, DT_SINGLELINE);
        }
    }
    if (GetFocus() == hwnd_) {
        RECT focus = client;
        InflateRect(&focus, -Scaled(3, hwnd_), -Scaled(3, hwnd_));
        SetTextColor(dc, PaletteColour(Colour::Text));
        SetBkColor(dc, PaletteColour(Colour::Face));
        DrawFocusRect(dc, &focus);
    }
}

LRESULT FlatButton::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        // The low word of lParam is WM_SETFONT's redraw flag.
        case WM_SETFONT:
            font_ = reinterpret_cast<HFONT>(wParam);
            if (LOWORD(lParam))
                InvalidateRect(hwnd_, nullptr, TRUE);
            return 0;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(font_);
        case WM_DPICHANGED_AFTERPARENT:
            if (!glyphResource_.empty())
                LoadGlyph(std::string(glyphResource_).c_str(), glyphStates_);
            return 0;
        case WM_SETTEXT:
        case WM_ENABLE: {
            // The base handler runs first, so the new text or enabled state is in place before the
            // repaint.
            LRESULT result = PaintedControl::HandleMessage(msg, wParam, lParam);
            // Disabling drops a press in progress and the hot look, so a button enabled again
            // shows flat.
            if (msg == WM_ENABLE && !wParam) {
                down_ = false;
                SetHot(false);
            }
            InvalidateRect(hwnd_, nullptr, TRUE);
            return result;
        }
        case WM_MOUSEMOVE: {
            POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            RECT client;
            GetClientRect(hwnd_, &client);
            // A move that was queued before the pointer went elsewhere must not leave the button hot.
            bool inside = PtInRect(&client, point) != FALSE && (down_ || PointerInside());
            if (inside && !tracking_) {
                TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, hwnd_, 0};
                // tracking_ keeps TrackMouseEvent to one request per entry; WM_MOUSELEAVE clears
                // it so the next entry asks again.
                tracking_ = TrackMouseEvent(&track) != FALSE;
            }
            SetHot(inside);
            return 0;
        }
        case WM_MOUSELEAVE:
            tracking_ = false;
            if (!down_)
                SetHot(false);
            return 0;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            // A double click counts as another press, so quick clicks each click. The capture
            // keeps moves and the release coming while the pointer is outside.
            down_ = true;
            hot_ = true;
            SetCapture(hwnd_);
            InvalidateRect(hwnd_, nullptr, TRUE);
            return 0;
        case WM_LBUTTONUP: {
            // A click needs a press that began on this button and a release inside its client
            // area; releasing outside cancels it.
            bool wasDown = down_;
            POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            RECT client;
            GetClientRect(hwnd_, &client);
            bool inside = PtInRect(&client, point) != FALSE;
            // down_ is cleared before ReleaseCapture, so the WM_CAPTURECHANGED that follows finds
            // nothing to cancel.
            down_ = false;
            if (GetCapture() == hwnd_)
                ReleaseCapture();
            SetHot(inside && PointerInside());
            InvalidateRect(hwnd_, nullptr, TRUE);
            if (wasDown && inside)
                Click();
            return 0;
        }
        case WM_CAPTURECHANGED:
            // Losing the capture to another window in the middle of a press cancels it, so a later
            // release does not click.
            if (down_) {
                down_ = false;
                InvalidateRect(hwnd_, nullptr, TRUE);
            }
            return 0;
        case WM_GETDLGCODE: {
            // A button for the dialog keys, so an accelerator of the caption clicks it (BM_CLICK); Enter is
            // the focused button's own, as on a push button.
            const auto* key = reinterpret_cast<const MSG*>(lParam);
            const bool enter = key && key->message == WM_KEYDOWN && key->wParam == VK_RETURN;
            // DLGC_WANTMESSAGE only for Enter makes the dialog manager hand that key to the button
            // instead of to a default button.
            return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON | (enter ? DLGC_WANTMESSAGE : 0);
        }
        case WM_KEYDOWN:
            // Held down, Enter clicks once.
            if (wParam == VK_RETURN && !(lParam & (1 << 30))) {
                Click();
                return 0;
            }
            break;
        case WM_GETOBJECT: {
            LRESULT result = 0;
            // The name is built afresh on each request, so a changed caption or hint is seen at
            // once.
            if (accessible_button::AnswerGetObject(hwnd_, AccessibleName().c_str(), wParam, lParam, result))
                return result;
            break;
        }
        case BM_CLICK:
            Click();
            return 0;
        case WM_KEYUP:
            // Reached through the Tab order only: the space bar clicks, as on a push button.
            if (wParam == VK_SPACE)
                Click();
            return 0;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            // Focus changes repaint the focus frame, then pass on to the base handler.
            InvalidateRect(hwnd_, nullptr, TRUE);
            break;
        case WM_DESTROY:
            Hint::Instance().Remove(hwnd_);
            break;
        default:
            break;
    }
    return PaintedControl::HandleMessage(msg, wParam, lParam);
}

} // namespace winui
