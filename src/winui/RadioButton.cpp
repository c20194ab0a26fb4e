#include "winui/RadioButton.h"

#include "winui/AccessibleName.h"
#include "winui/Palette.h"
#include "winui/Utf8.h"

#include <oleacc.h>

namespace winui {

bool RadioButton::Create(HWND parent, int left, int top, int width, int height, const std::string& caption) {
    // Not an automatic radio button: the click handler decides which one ends up checked.
    HWND hwnd =
        CreateWindowExW(0, L"BUTTON", Widen(caption).c_str(), WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_RADIOBUTTON, left,
                        top, width, height, parent, nullptr, GetModuleHandleW(nullptr), nullptr);
    Attach(hwnd);
    if (hwnd)
        SetAccessibleName(hwnd, "", ROLE_SYSTEM_RADIOBUTTON);
    return hwnd != nullptr;
}

bool RadioButton::Checked() const {
    return SendMessageW(hwnd_, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void RadioButton::SetChecked(bool checked) {
    SendMessageW(hwnd_, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
    if (!checked)
        return;
    for (HWND sibling = GetWindow(GetParent(hwnd_), GW_CHILD); sibling; sibling = GetWindow(sibling, GW_HWNDNEXT)) {
        auto* other = dynamic_cast<RadioButton*>(Window::FromHandle(sibling));
        if (other && other != this)
            SendMessageW(sibling, BM_SETCHECK, BST_UNCHECKED, 0);
    }
}

void RadioButton::OnPaletteChanged() {
    // The themed button draws its caption in the theme's colour: outside the standard look it is drawn plain,
    // in the colours its parent gives it.
    ClassicOutsideStandard(hwnd_);
}

bool RadioButton::OnCommand(WORD code) {
    if (code != BN_CLICKED)
        return false;
    if (OnClick)
        OnClick(*this);
    return true;
}

} // namespace winui
