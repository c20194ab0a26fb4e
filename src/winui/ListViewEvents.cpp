// The list view's events, selection and pictures: what the window that shows the list reacts to.
#include "winui/ListView.h"

#include <commctrl.h>

namespace winui {

int ListView::SelectedIndex() const {
    return static_cast<int>(SendMessageW(hwnd_, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

void ListView::SetSelectedIndex(int row) {
    LVITEMW item{};
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    if (row < 0) {
        SendMessageW(hwnd_, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&item));
        return;
    }
    item.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(hwnd_, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
}

void ListView::SetSmallImages(HIMAGELIST images) {
    SendMessageW(hwnd_, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(images));
}

bool ListView::OnNotify(NMHDR* header, LRESULT& result) {
    switch (header->code) {
        case LVN_INSERTITEM:
            if (OnInsert)
                OnInsert(reinterpret_cast<NMLISTVIEW*>(header)->iItem);
            return true;
        case LVN_DELETEALLITEMS:
            // Ask for one deletion notice per row; the control may keep its count until it is empty, so the
            // rows still present are counted here.
            clearing_ = RowCount();
            result = FALSE;
            return true;
        case LVN_DELETEITEM: {
            int count = clearing_ > 0 ? clearing_-- : RowCount();
            if (OnDeletion)
                OnDeletion(reinterpret_cast<NMLISTVIEW*>(header)->iItem, count);
            return true;
        }
        case LVN_KEYDOWN:
            if (OnKeyDown)
                OnKeyDown(reinterpret_cast<NMLVKEYDOWN*>(header)->wVKey);
            return true;
        default:
            return false;
    }
}

} // namespace winui
