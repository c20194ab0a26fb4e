/*
 * Wraps one HWND per object and finds the wrapper again through a window property that Attach sets
 * and Destroy or WM_NCDESTROY removes. CustomWindow registers its class, passes itself as the
 * creation parameter, binds itself at WM_NCCREATE in StaticWndProc, and sends every message
 * through Dispatch. Dispatch hands WM_COMMAND, WM_NOTIFY, WM_DRAWITEM and WM_CTLCOLOR* to the
 * wrapper of the child that sent them, and gives HandleMessage whatever they leave.
 */
#include "winui/Window.h"

#include "winui/TabOrder.h"
#include "winui/Utf8.h"
#include "winui/WindowClass.h"

#include <vector>

namespace winui {

namespace {
const wchar_t kWrapperProp[] = L"winui.wrapper";
}

Window::~Window() {
    Destroy();
}

void Window::Attach(HWND hwnd) {
    hwnd_ = hwnd;
    if (hwnd_)
        SetPropW(hwnd_, kWrapperProp, this);
}

Window* Window::FromHandle(HWND hwnd) {
    // GetPropW gives null for a window that never had the property, so a plain system window
    // yields no wrapper.
    return hwnd ? static_cast<Window*>(GetPropW(hwnd, kWrapperProp)) : nullptr;
}

void Window::Destroy() {
    if (!hwnd_)
        return;
    // The property goes and hwnd_ is cleared before DestroyWindow, so the messages sent while the
    // window is destroyed find no wrapper in StaticWndProc and go straight to DefWindowProcW, and
    // OnDestroyed is not called from here.
    HWND hwnd = hwnd_;
    RemovePropW(hwnd, kWrapperProp);
    hwnd_ = nullptr;
    if (IsWindow(hwnd))
        DestroyWindow(hwnd);
}

void Window::SetText(const std::string& text) {
    SetWindowTextW(hwnd_, Widen(text).c_str());
}

std::string Window::Text() const {
    int length = GetWindowTextLengthW(hwnd_);
    // One slot more than the length for the terminating null; GetWindowTextW may copy fewer
    // characters, so only the got it reports are converted.
    std::vector<wchar_t> buffer(static_cast<size_t>(length) + 1);
    int got = GetWindowTextW(hwnd_, buffer.data(), length + 1);
    return Narrow(std::wstring_view(buffer.data(), got > 0 ? static_cast<size_t>(got) : 0));
}

void Window::SetEnabled(bool enabled) {
    HWND focus = GetFocus();
    // Only when the focus sits on this window or on one inside it; disabling a window elsewhere
    // leaves the focus alone.
    if (!enabled && hwnd_ && focus && (focus == hwnd_ || IsChild(hwnd_, focus))) {
        // A disabled control cannot keep the focus: the form holds it until the controls disabled with this one
        // are off too, then gives it to the control after this one in the Tab order.
        HWND root = GetAncestor(hwnd_, GA_ROOT);
        if (root && root != hwnd_) {
            SetFocus(root);
            // Posted rather than sent, so the form moves the focus on only after the current code
            // has disabled the other controls; wParam names this window as the place in the Tab
            // order to go on from.
            PostMessageW(root, FocusHandOffMessage(), reinterpret_cast<WPARAM>(hwnd_), 0);
        }
    }
    EnableWindow(hwnd_, enabled);
}
bool Window::Enabled() const {
    return IsWindowEnabled(hwnd_) != FALSE;
}
void Window::SetVisible(bool visible) {
    ShowWindow(hwnd_, visible ? SW_SHOW : SW_HIDE);
}
bool Window::Visible() const {
    // Reads only this window's own WS_VISIBLE bit, so a control on a hidden form still counts as
    // visible.
    return (GetWindowLongPtrW(hwnd_, GWL_STYLE) & WS_VISIBLE) != 0;
}

void Window::SetBounds(int left, int top, int width, int height) {
    SetWindowPos(hwnd_, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

bool Window::OnCommand(WORD) {
    return false;
}
bool Window::OnNotify(NMHDR*, LRESULT&) {
    return false;
}
bool Window::OnDrawItem(DRAWITEMSTRUCT*) {
    return false;
}
HBRUSH Window::OnCtlColor(HDC) {
    return nullptr;
}

bool CustomWindow::CreateCustom(const char* className, DWORD exStyle, DWORD style, const std::string& title, int left,
                                int top, int width, int height, HWND parent) {
    if (!RegisterWindowClass(className, StaticWndProc))
        return false;
    // this travels as lpCreateParams and is bound at WM_NCCREATE before CreateWindowExW returns,
    // so hwnd_ is set there rather than from the returned handle.
    HWND hwnd = CreateWindowExW(exStyle, Widen(className).c_str(), Widen(title).c_str(), style, left, top, width,
                                height, parent, nullptr, GetModuleHandleW(nullptr), this);
    return hwnd != nullptr;
}

LRESULT CustomWindow::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(hwnd_, msg, wParam, lParam);
}

LRESULT CALLBACK CustomWindow::StaticWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Messages that arrive before WM_NCCREATE find no wrapper and get the default handling below.
    if (msg == WM_NCCREATE) {
        auto* self = static_cast<CustomWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        self->Attach(hwnd);
    }
    auto* self = static_cast<CustomWindow*>(Window::FromHandle(hwnd));
    if (!self)
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    if (msg == WM_NCDESTROY) {
        // The default handling runs first, then the property is removed while the handle is still
        // valid; hwnd_ becomes null so a later Destroy does nothing.
        LRESULT result = DefWindowProcW(hwnd, msg, wParam, lParam);
        RemovePropW(hwnd, kWrapperProp);
        self->hwnd_ = nullptr;
        self->OnDestroyed();
        return result;
    }
    // Nothing may propagate out of a window procedure into the system's code.
    try {
        return self->Dispatch(msg, wParam, lParam);
    } catch (...) {
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
}

LRESULT CustomWindow::Dispatch(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_COMMAND:
            // lParam is zero for menu and accelerator commands, which have no child window to
            // reflect to.
            if (lParam) {
                Window* child = Window::FromHandle(reinterpret_cast<HWND>(lParam));
                if (child && child != this && child->OnCommand(HIWORD(wParam)))
                    return 0;
            }
            break;
        case WM_NOTIFY: {
            auto* header = reinterpret_cast<NMHDR*>(lParam);
            Window* child = Window::FromHandle(header->hwndFrom);
            LRESULT result = 0;
            if (child && child != this && child->OnNotify(header, result))
                return result;
            break;
        }
        case WM_DRAWITEM: {
            auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
            // For a menu item hwndItem holds a menu handle, not a window, so it is not looked up.
            Window* child = item->CtlType == ODT_MENU ? nullptr : Window::FromHandle(item->hwndItem);
            if (child && child != this && child->OnDrawItem(item))
                return TRUE;
            break;
        }
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORLISTBOX: {
            // The box inside a control of ours (a combo box's edit) is answered by that control.
            auto control = reinterpret_cast<HWND>(lParam);
            Window* child = Window::FromHandle(control);
            if (!child && (msg == WM_CTLCOLOREDIT || msg == WM_CTLCOLORSTATIC))
                child = Window::FromHandle(GetParent(control));
            if (child && child != this)
                if (HBRUSH brush = child->OnCtlColor(reinterpret_cast<HDC>(wParam)))
                    return reinterpret_cast<LRESULT>(brush);
            break;
        }
        default:
            break;
    }
    return HandleMessage(msg, wParam, lParam);
}

} // namespace winui
