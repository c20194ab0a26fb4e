/*
 * Shows an owner-drawn pop-up menu whose items each hold a caption, an image index and a click
 * handler. AddItem gives each item its index as item data and index + 1 as its command. Popup
 * subclasses the owner for as long as the modal TrackPopupMenu runs, so the owner's WM_MEASUREITEM
 * and WM_DRAWITEM reach Measure and Draw. It then maps the returned command back to an item and
 * runs its handler. The font follows the DPI of the last owner and is rebuilt when that changes.
 */
#include "winui/PopupMenu.h"

#include "winui/Gdi.h"
#include "winui/Palette.h"
#include "winui/Utf8.h"
#include "winui/WindowDpi.h"

#include <commctrl.h>

#include <algorithm>

namespace winui {

namespace {
constexpr UINT_PTR kSubclassId = 0x504D4E55;
// Commands start at 1 because TrackPopupMenu with TPM_RETURNCMD returns 0 when the menu is
// dismissed without a choice.
constexpr UINT kFirstCommand = 1;
} // namespace

// The font starts at 96 DPI, matching dpi_'s initial value, so Popup rebuilds it only for an owner
// at another DPI.
PopupMenu::PopupMenu() : menu_(CreatePopupMenu()), font_(CreatePointFont("Tahoma", 8, kFontRegular, 96)) {}

PopupMenu::~PopupMenu() {
    if (menu_)
        DestroyMenu(menu_);
}

void PopupMenu::AddItem(const std::string& caption, int imageIndex, std::function<void()> onClick) {
    items_.push_back(Item{caption, imageIndex, std::move(onClick)});
    size_t index = items_.size() - 1;
    // With MF_OWNERDRAW the last argument is item data, not text, and the index comes back as
    // itemData in Measure and Draw. Items are never removed, so the index stays valid.
    AppendMenuW(menu_, MF_OWNERDRAW, kFirstCommand + index, reinterpret_cast<LPCWSTR>(index));
}

int PopupMenu::Popup(HWND owner, int x, int y) {
    if (x == -1 && y == -1) {
        POINT cursor;
        GetCursorPos(&cursor);
        x = cursor.x;
        y = cursor.y;
    }
    // The menu is measured and drawn at its owner's DPI.
    if (const UINT dpi = DpiOf(owner); dpi != dpi_) {
        dpi_ = dpi;
        font_ = CreatePointFont("Tahoma", 8, kFontRegular, dpi_);
    }
    // The owner receives the measuring and drawing requests while the menu is up; we answer them.
    SetWindowSubclass(owner, OwnerProc, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
    UINT command =
        TrackPopupMenu(menu_, TPM_RETURNCMD | TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON, x, y, 0, owner, nullptr);
    // Removed as soon as the modal call returns and before OnClick runs, so the owner's messages
    // again reach only its own procedure.
    RemoveWindowSubclass(owner, OwnerProc, kSubclassId);
    // Command 0 (dismissed) and anything outside the item range give -1. With three items,
    // commands 1 to 3 map to indexes 0 to 2.
    if (command < kFirstCommand || command >= kFirstCommand + items_.size())
        return -1;
    int index = static_cast<int>(command - kFirstCommand);
    if (items_[static_cast<size_t>(index)].onClick)
        items_[static_cast<size_t>(index)].onClick();
    return index;
}

void PopupMenu::Measure(MEASUREITEMSTRUCT& item) const {
    // OwnerProc has checked itemData against items_ before this is called.
    const Item& entry = items_[item.itemData];
    WindowDC screen(nullptr);
    SelectedObject font(screen.get(), font_.get());
    SIZE size{};
    std::wstring caption = Widen(entry.caption);
    GetTextExtentPoint32W(screen.get(), caption.c_str(), static_cast<int>(caption.size()), &size);
    // The width is the icon column, the 8 that Draw leaves before the caption and 16 more, all
    // scaled, plus the caption's width in the menu font.
    item.itemWidth = static_cast<UINT>(dpi::Scale(kIconWidth + 8 + 16, dpi_) + size.cx);
    // The height is the larger of the text height plus 6 and a minimum of 22. In unscaled units a
    // caption 13 high gives 19, so the row is 22 high.
    item.itemHeight = static_cast<UINT>(std::max<LONG>(size.cy + dpi::Scale(6, dpi_), dpi::Scale(22, dpi_)));
}

void PopupMenu::Draw(const DRAWITEMSTRUCT& item) const {
    const Item& entry = items_[item.itemData];
    HDC dc = item.hDC;
    RECT rect = item.rcItem;
    bool selected = (item.itemState & ODS_SELECTED) != 0;
    bool disabled = (item.itemState & (ODS_DISABLED | ODS_GRAYED)) != 0;
    // The face is filled first in every state, so a row that loses the selection is repainted
    // clean.
    FillRect(dc, &rect, Palette::Current().Brush(Colour::MenuFace));
    const int iconWidth = dpi::Scale(kIconWidth, dpi_);
    RECT icon{rect.left, rect.top, rect.left + iconWidth, rect.bottom};
    if (selected) {
        // A highlighted bar across the whole item, framed in the same colour.
        RECT bar = rect;
        // Inset one pixel on each side so the bar does not touch the menu's edges.
        InflateRect(&bar, -1, 0);
        FillRect(dc, &bar, Palette::Current().Brush(Colour::Highlight));
        FrameRect(dc, &bar, Palette::Current().Brush(Colour::Highlight));
    }
    // The picture is centred in the icon column and drawn in its disabled form when the item is
    // off; a negative index draws none.
    if (images_ && entry.image >= 0)
        images_->Draw(entry.image, dc, icon.left + (iconWidth - images_->Width()) / 2,
                      icon.top + (icon.bottom - icon.top - images_->Height()) / 2, disabled);
    SelectedObject font(dc, font_.get());
    SetBkMode(dc, TRANSPARENT);
    // Disabled wins over selected, so an item that is off keeps its grey text even under the
    // highlight.
    SetTextColor(dc, PaletteColour(disabled   ? Colour::MenuGreyText
                                   : selected ? Colour::HighlightText
                                              : Colour::MenuText));
    RECT text{icon.right + dpi::Scale(8, dpi_), rect.top, rect.right - dpi::Scale(4, dpi_), rect.bottom};
    std::wstring caption = Widen(entry.caption);
    DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
}

LRESULT CALLBACK PopupMenu::OwnerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data) {
    auto* self = reinterpret_cast<PopupMenu*>(data);
    if (msg == WM_MEASUREITEM) {
        auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        // Measuring is answered only for menus whose item data lies within the item range;
        // anything else goes on to the owner.
        if (item->CtlType == ODT_MENU && item->itemData < self->items_.size()) {
            self->Measure(*item);
            return TRUE;
        }
    } else if (msg == WM_DRAWITEM) {
        auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
        // For a menu item, hwndItem carries the menu handle, so drawing is answered only for this
        // menu.
        if (item->CtlType == ODT_MENU && reinterpret_cast<HMENU>(item->hwndItem) == self->menu_ &&
            item->itemData < self->items_.size()) {
            self->Draw(*item);
            return TRUE;
        }
    }
    // Everything left unanswered, including the owner's other owner-drawn controls, goes to the
    // owner's next procedure.
    return DefSubclassProc(hwnd, msg, wParam, lParam);
}

} // namespace winui
