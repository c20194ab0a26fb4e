/*
 * Wraps the system's editable combo box. Create adds a scaled list height to the height asked for,
 * subclasses the combo with FrameProc for a flat frame, and subclasses its edit child with
 * FlatEdit's key filter pointed at OnKeyPress. Outside the standard look the colours come from the
 * palette, and CBN_SELCHANGE runs OnClick.
 */
#include "winui/FlatComboBox.h"

#include "winui/AccessibleName.h"
#include "winui/FlatEdit.h"
#include "winui/Gdi.h"
#include "winui/Palette.h"
#include "winui/Utf8.h"
#include "winui/WindowDpi.h"

#include <commctrl.h>
#include <oleacc.h>

namespace winui {

namespace {
// The same id is used for both subclasses; they differ by procedure, which is what removal matches
// on.
constexpr UINT_PTR kSubclassId = 0x46434D42;
constexpr int kListHeight = 120; // at 96 dpi
} // namespace

bool FlatComboBox::Create(HWND parent, int left, int top, int width, int height) {
    // The height given to the control includes its dropped-down list.
    HWND hwnd = CreateWindowExW(
        0, L"COMBOBOX", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL, left,
        top, width, height + Scaled(kListHeight, parent), parent, nullptr, GetModuleHandleW(nullptr), nullptr);
    Attach(hwnd);
    if (!hwnd)
        return false;
    SetWindowSubclass(hwnd, FrameProc, kSubclassId, 0);
    SetAccessibleName(hwnd, "", ROLE_SYSTEM_COMBOBOX);
    // The subclass data is the address of the OnKeyPress member, so assigning the handler later
    // still takes effect, but this object must stay at its address while the edit window lives.
    if (HWND edit = EditHandle())
        SetWindowSubclass(edit, FlatEdit::KeyFilterProc, kSubclassId, reinterpret_cast<DWORD_PTR>(&OnKeyPress));
    return true;
}

void FlatComboBox::SetBounds(int left, int top, int width, int height) {
    // The same list height is added as in Create, so the box keeps the height asked for.
    Window::SetBounds(left, top, width, height + Scaled(kListHeight, hwnd_));
}

HWND FlatComboBox::EditHandle() const {
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    if (GetComboBoxInfo(hwnd_, &info))
        return info.hwndItem;
    // Without the combo box's own answer, the first child window is taken as the edit.
    return GetWindow(hwnd_, GW_CHILD);
}

void FlatComboBox::SetItems(const std::vector<std::string>& items) {
    SendMessageW(hwnd_, CB_RESETCONTENT, 0, 0);
    for (const std::string& item : items)
        SendMessageW(hwnd_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Widen(item).c_str()));
}

int FlatComboBox::ItemCount() const {
    return static_cast<int>(SendMessageW(hwnd_, CB_GETCOUNT, 0, 0));
}

int FlatComboBox::ItemIndex() const {
    return static_cast<int>(SendMessageW(hwnd_, CB_GETCURSEL, 0, 0));
}

void FlatComboBox::SetItemIndex(int index) {
    // -1 becomes the all-ones WPARAM, which clears the selection.
    SendMessageW(hwnd_, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

HBRUSH FlatComboBox::OnCtlColor(HDC dc) {
    // The standard look is the system's own; elsewhere the box inside takes the palette's colours.
    if (Palette::Current().Standard())
        return nullptr;
    SetBkColor(dc, PaletteColour(Colour::Window));
    SetTextColor(dc, PaletteColour(IsWindowEnabled(hwnd_) ? Colour::WindowText : Colour::GreyText));
    return Palette::Current().Brush(Colour::Window);
}

void FlatComboBox::OnPaletteChanged() {
    ThemeForMode(hwnd_, L"DarkMode_CFD");
}

bool FlatComboBox::OnCommand(WORD code) {
    if (code != CBN_SELCHANGE)
        return false;
    if (OnClick)
        OnClick();
    return true;
}

// Paints a flat one-pixel frame over the control's sunken one.
LRESULT CALLBACK FlatComboBox::FrameProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR id, DWORD_PTR) {
    if (msg == WM_NCDESTROY)
        RemoveWindowSubclass(hwnd, FrameProc, id);
    if (msg != WM_PAINT)
        return DefSubclassProc(hwnd, msg, wParam, lParam);
    // The default painting runs first so the frame drawn after it stays on top: an outer ring in
    // the edge colour and an inner ring in the window colour, or the face colour when disabled,
    // covering the sunken edge.
    LRESULT result = DefSubclassProc(hwnd, msg, wParam, lParam);
    WindowDC dc(hwnd);
    RECT rect;
    GetClientRect(hwnd, &rect);
    FrameRect(dc.get(), &rect, Palette::Current().Brush(Colour::Edge));
    InflateRect(&rect, -1, -1);
    FrameRect(dc.get(), &rect, Palette::Current().Brush(IsWindowEnabled(hwnd) ? Colour::Window : Colour::Face));
    return result;
}

} // namespace winui
