#include "winui/Form.h"

#include "winui/Application.h"
#include "winui/Hint.h"
#include "winui/ModalScope.h"
#include "winui/TabOrder.h"
#include "winui/Utf8.h"
#include "winui/WindowDpi.h"

#include <shellapi.h>

namespace winui {

namespace {
BOOL CALLBACK GiveFont(HWND child, LPARAM font) {
    SendMessageW(child, WM_SETFONT, static_cast<WPARAM>(font), TRUE);
    return TRUE;
}

BOOL CALLBACK TellDpiChanged(HWND child, LPARAM) {
    SendMessageW(child, WM_DPICHANGED_AFTERPARENT, 0, 0);
    return TRUE;
}

// The paths a drop carries, exactly as the shell gives them, in the order of the drop.
std::vector<std::string> DroppedPaths(HDROP drop) {
    std::vector<std::string> paths;
    UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        UINT length = DragQueryFileW(drop, i, nullptr, 0);
        std::wstring path(length + 1, L'\0');
        path.resize(DragQueryFileW(drop, i, path.data(), length + 1));
        paths.push_back(Narrow(path));
    }
    return paths;
}
} // namespace

bool Form::CreateForm(const char* className, const std::string& caption, DWORD style, DWORD exStyle, int clientWidth,
                      int clientHeight) {
    if (!CreateCustom(className, exStyle, style & ~WS_VISIBLE, caption, CW_USEDEFAULT, CW_USEDEFAULT, clientWidth,
                      clientHeight, Application::Instance().Handle()))
        return false;
    clientWidth_ = clientWidth;
    clientHeight_ = clientHeight;
    // The window's DPI is known once it exists; the frame is measured at that DPI around the scaled client.
    dpi_ = dpi::ForWindow(hwnd_);
    SetFormDpi(hwnd_, dpi_);
    RECT rect{0, 0, Scale(clientWidth), Scale(clientHeight)};
    dpi::AdjustWindowRect(&rect, style, FALSE, exStyle, dpi_);
    SetWindowPos(hwnd_, nullptr, 0, 0, rect.right - rect.left, rect.bottom - rect.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return true;
}

void Form::Show() {
    bool first = !shownOnce_;
    shownOnce_ = true;
    ShowWindow(hwnd_, SW_SHOW);
    SetForegroundWindow(hwnd_);
    if (first && OnShow)
        OnShow();
}

int Form::ShowModal() {
    if (modal_)
        return 0;
    modal_ = true;
    modalResult_ = 0;
    ModalScope scope(hwnd_);
    Show();
    MSG msg;
    while (modalResult_ == 0) {
        BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got <= 0) {
            // Leave the quit message for the outer loop.
            if (got == 0)
                PostQuitMessage(static_cast<int>(msg.wParam));
            modalResult_ = IDCANCEL;
            break;
        }
        if (!Application::Instance().PreTranslate(msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    // Give the other windows back before hiding, so the activation returns to the one that had it.
    scope.Release();
    if (hwnd_)
        ShowWindow(hwnd_, SW_HIDE);
    modal_ = false;
    return modalResult_;
}

void Form::Close() {
    if (modal_) {
        modalResult_ = IDCANCEL;
        // Wake the modal loop even when no other message is on its way.
        PostMessageW(hwnd_, WM_NULL, 0, 0);
        return;
    }
    if (hwnd_)
        DestroyWindow(hwnd_);
}

void Form::CenterOnScreen() {
    RECT rect;
    GetWindowRect(hwnd_, &rect);
    int width = rect.right - rect.left, height = rect.bottom - rect.top;
    SetWindowPos(hwnd_, nullptr, (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                 (GetSystemMetrics(SM_CYSCREEN) - height) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Form::CenterOn(HWND other) {
    RECT mine, theirs;
    GetWindowRect(hwnd_, &mine);
    GetWindowRect(other, &theirs);
    int width = mine.right - mine.left, height = mine.bottom - mine.top;
    int left = theirs.left + (theirs.right - theirs.left - width) / 2;
    int top = theirs.top + (theirs.bottom - theirs.top - height) / 2;
    SetWindowPos(hwnd_, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Form::AcceptDroppedFiles(std::function<void(const std::vector<std::string>& files)> onDropFiles) {
    onDropFiles_ = std::move(onDropFiles);
    DragAcceptFiles(hwnd_, onDropFiles_ ? TRUE : FALSE);
}

void Form::SetColor(COLORREF colour) {
    colour_ = colour;
    brush_.Reset(CreateSolidBrush(colour));
    if (hwnd_)
        RedrawWindow(hwnd_, nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_ALLCHILDREN);
}

void Form::SetFont(const std::string& face, int points, unsigned style) {
    fontFace_ = face;
    fontPoints_ = points;
    fontStyle_ = style;
    font_ = CreatePointFont(face, points, style, dpi_);
    if (!hwnd_)
        return;
    EnumChildWindows(hwnd_, GiveFont, reinterpret_cast<LPARAM>(font_.get()));
}

void Form::TakeDpi(UINT dpi, const RECT& suggested) {
    dpi_ = dpi;
    SetFormDpi(hwnd_, dpi_);
    SetWindowPos(hwnd_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    // The suggestion counts on the frame at the new DPI; where the frame kept its old size, the window grows or
    // shrinks by the difference so that the client area is the design's, scaled.
    RECT client{};
    GetClientRect(hwnd_, &client);
    const int dx = Scale(clientWidth_) - client.right, dy = Scale(clientHeight_) - client.bottom;
    if (dx || dy)
        SetWindowPos(hwnd_, nullptr, 0, 0, suggested.right - suggested.left + dx, suggested.bottom - suggested.top + dy,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (OnDpiChanged)
        OnDpiChanged();
    if (!fontFace_.empty())
        SetFont(fontFace_, fontPoints_, fontStyle_);
    EnumChildWindows(hwnd_, TellDpiChanged, 0);
    Hint::Instance().FollowDpi(hwnd_);
    RedrawWindow(hwnd_, nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_ALLCHILDREN);
}

bool Form::PreTranslateMessage(MSG& msg) {
    // Tab and Shift+Tab walk the form's own Tab order, which also stops at a tab strip that holds pages; only a
    // control that asks for the Tab key itself keeps it.
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_TAB && !(GetKeyState(VK_CONTROL) & 0x8000) &&
        !(GetKeyState(VK_MENU) & 0x8000) && (msg.hwnd == hwnd_ || IsChild(hwnd_, msg.hwnd)) &&
        !(SendMessageW(msg.hwnd, WM_GETDLGCODE, msg.wParam, reinterpret_cast<LPARAM>(&msg)) & DLGC_WANTTAB)) {
        HWND focus = GetFocus();
        if (HWND next = NextInTabOrder(hwnd_, focus ? focus : hwnd_, (GetKeyState(VK_SHIFT) & 0x8000) != 0))
            FocusControl(next);
        return true;
    }
    return IsDialogMessageW(hwnd_, &msg) != FALSE;
}

LRESULT Form::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == FocusHandOffMessage()) {
        // Unless the focus went somewhere meanwhile, it goes on from the control that was disabled.
        if (GetFocus() == hwnd_)
            if (HWND next = NextInTabOrder(hwnd_, reinterpret_cast<HWND>(wParam), false))
                FocusControl(next);
        return 0;
    }
    switch (msg) {
        case WM_ACTIVATE:
            if (LOWORD(wParam) != WA_INACTIVE && Application::Instance().NoteActivated(*this) && OnActivate)
                OnActivate();
            break;
        case WM_ERASEBKGND:
            if (brush_) {
                RECT rect;
                GetClipBox(reinterpret_cast<HDC>(wParam), &rect);
                FillRect(reinterpret_cast<HDC>(wParam), &rect, brush_.get());
                return 1;
            }
            break;
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN:
            if (brush_) {
                SetBkColor(reinterpret_cast<HDC>(wParam), colour_);
                return reinterpret_cast<LRESULT>(brush_.get());
            }
            break;
        case WM_DPICHANGED:
            // The new DPI comes with the message: the system may still report the old one for the window.
            if (const UINT dpi = LOWORD(wParam); dpi && lParam)
                TakeDpi(dpi, *reinterpret_cast<const RECT*>(lParam));
            return 0;
        case WM_GETFONT:
            if (font_)
                return reinterpret_cast<LRESULT>(font_.get());
            break;
        case WM_DESTROY:
            ForgetFormDpi(hwnd_);
            break;
        case WM_CLOSE:
            if (OnCloseQuery && !OnCloseQuery())
                return 0;
            Close();
            return 0;
        case WM_SYSCOMMAND:
            // A form minimises the whole application, whose task-bar entry brings it back; also while a modal
            // window keeps the form disabled.
            if ((wParam & 0xFFF0) == SC_MINIMIZE) {
                Application::Instance().Minimize();
                return 0;
            }
            break;
        case WM_DROPFILES: {
            auto drop = reinterpret_cast<HDROP>(wParam);
            std::vector<std::string> paths = DroppedPaths(drop);
            // The drop's memory is the receiver's to free, taken or not.
            DragFinish(drop);
            if (onDropFiles_ && IsWindowEnabled(hwnd_))
                onDropFiles_(paths);
            return 0;
        }
        default:
            break;
    }
    return CustomWindow::HandleMessage(msg, wParam, lParam);
}

void Form::OnDestroyed() {
    Application::Instance().NoteGone(*this);
}

} // namespace winui
