/*
 * Keeps a form's DPI as a property on its top-level window and reads it back for any window inside
 * that form.
 */
#include "winui/WindowDpi.h"

namespace winui {

namespace {
const wchar_t kDpiProp[] = L"winui.dpi";
}

void SetFormDpi(HWND form, UINT dpi) {
    if (form)
        SetPropW(form, kDpiProp, reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(dpi)));
}

void ForgetFormDpi(HWND form) {
    if (form)
        RemovePropW(form, kDpiProp);
}

UINT DpiOf(HWND window) {
    HWND root = window ? GetAncestor(window, GA_ROOT) : nullptr;
    if (root)
        if (const auto noted = static_cast<UINT>(reinterpret_cast<UINT_PTR>(GetPropW(root, kDpiProp))))
            return noted;
    return window ? dpi::ForWindow(window) : dpi::System();
}

} // namespace winui
