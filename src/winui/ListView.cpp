/*
 * Creates a report-view list control and reads or writes its columns, rows, texts and picture
 * indexes by sending list-view messages to the handle that Attach stores. Create has to succeed
 * first, because every other method sends to hwnd_ without checking it. Texts are converted to
 * UTF-16 with Widen into a local string that lives until the send returns, and texts read back are
 * converted with Narrow. Columns and rows are always appended at the current end, with the index
 * taken from the header's item count or from RowCount.
 */
#include "winui/ListView.h"

#include "winui/AccessibleName.h"
#include "winui/Palette.h"
#include "winui/Utf8.h"

#include <commctrl.h>
#include <oleacc.h>

#include <algorithm>
#include <vector>

namespace winui {

bool ListView::Create(HWND parent, int left, int top, int width, int height, bool singleSelection) {
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&icc);
    // The pictures belong to their ImageList, which the control must not destroy with itself.
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS | LVS_SHAREIMAGELISTS |
                        (singleSelection ? LVS_SINGLESEL : 0);
    HWND hwnd = CreateWindowExW(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"", style, left, top, width, height, parent, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
    Attach(hwnd);
    if (hwnd)
        SendMessageW(hwnd, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FLATSB);
    SetAccessibleName(hwnd, "", ROLE_SYSTEM_LIST);
    return hwnd != nullptr;
}

// The control takes its colours by message. Both the background and the text background are set,
// so text cells don't keep the old colour behind their letters.
void ListView::OnPaletteChanged() {
    const Palette& palette = Palette::Current();
    SendMessageW(hwnd_, LVM_SETBKCOLOR, 0, palette[Colour::Window]);
    SendMessageW(hwnd_, LVM_SETTEXTBKCOLOR, 0, palette[Colour::Window]);
    SendMessageW(hwnd_, LVM_SETTEXTCOLOR, 0, palette[Colour::WindowText]);
    // The rows, the scroll bars and the header take the system's dark themes where it has them.
    ThemeForMode(hwnd_, L"DarkMode_Explorer");
    ThemeForMode(reinterpret_cast<HWND>(SendMessageW(hwnd_, LVM_GETHEADER, 0, 0)), L"DarkMode_ItemsView");
}

void ListView::SetColumnWidth(int column, int width) {
    SendMessageW(hwnd_, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(column), MAKELPARAM(width, 0));
}

int ListView::ColumnWidth(int column) const {
    return static_cast<int>(SendMessageW(hwnd_, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(column), 0));
}

void ListView::AddColumn(const std::string& header, int width, Align align) {
    // The header's item count is the number of columns. With no header or a negative count, the
    // new column goes to index 0. Example: with two columns, count is 2, so the column is inserted
    // at 2 and shows sub-item 2.
    auto headerControl = reinterpret_cast<HWND>(SendMessageW(hwnd_, LVM_GETHEADER, 0, 0));
    int count = headerControl ? static_cast<int>(SendMessageW(headerControl, HDM_GETITEMCOUNT, 0, 0)) : 0;
    if (count < 0)
        count = 0;
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT | LVCF_SUBITEM;
    column.fmt = align == Align::Left ? LVCFMT_LEFT : align == Align::Center ? LVCFMT_CENTER : LVCFMT_RIGHT;
    column.cx = width;
    std::wstring text = Widen(header);
    column.pszText = text.data();
    column.iSubItem = count;
    SendMessageW(hwnd_, LVM_INSERTCOLUMNW, count, reinterpret_cast<LPARAM>(&column));
}

int ListView::AddRow(const std::string& caption) {
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    // Using RowCount as the index puts the row at the end. The control answers with the index it
    // used, or -1 on failure.
    item.iItem = RowCount();
    std::wstring text = Widen(caption);
    item.pszText = text.data();
    return static_cast<int>(SendMessageW(hwnd_, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
}

void ListView::SetItemText(int row, int column, const std::string& text) {
    LVITEMW item{};
    item.iSubItem = column;
    std::wstring wide = Widen(text);
    item.pszText = wide.data();
    SendMessageW(hwnd_, LVM_SETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
}

void ListView::SetCaption(int row, const std::string& caption) {
    SetItemText(row, 0, caption);
}
void ListView::SetSubItem(int row, int index, const std::string& text) {
    // Sub-item 0 is column 1, because column 0 holds the caption.
    SetItemText(row, index + 1, text);
}

void ListView::SetImageIndex(int row, int index) {
    LVITEMW item{};
    item.mask = LVIF_IMAGE;
    item.iItem = row;
    item.iImage = index;
    SendMessageW(hwnd_, LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
}

// State pictures are numbered from 1 in the item state; index -1 means none.
void ListView::SetStateIndex(int row, int index) {
    LVITEMW item{};
    // Only the state-image bits change, so the row's selection and focus bits are left as they
    // are.
    item.stateMask = LVIS_STATEIMAGEMASK;
    item.state = INDEXTOSTATEIMAGEMASK(index + 1);
    SendMessageW(hwnd_, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&item));
}

void ListView::DeleteRow(int row) {
    SendMessageW(hwnd_, LVM_DELETEITEM, row, 0);
}
void ListView::Clear() {
    SendMessageW(hwnd_, LVM_DELETEALLITEMS, 0, 0);
}

int ListView::RowCount() const {
    return static_cast<int>(SendMessageW(hwnd_, LVM_GETITEMCOUNT, 0, 0));
}

std::string ListView::ItemText(int row, int column) const {
    // The control copies at most the buffer's size; grow until the text fits with room to spare.
    std::vector<wchar_t> buffer(512);
    for (;;) {
        LVITEMW item{};
        item.iSubItem = column;
        item.pszText = buffer.data();
        item.cchTextMax = static_cast<int>(buffer.size());
        auto length = static_cast<size_t>(SendMessageW(hwnd_, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item)));
        // The loop stops once the text left a slot free beyond its terminator. Example: a
        // 300-character text in 512 slots gives 301 < 512, so it is done. A 600-character text
        // comes back cut to 511, so the buffer grows to 2048 and is read again. Sizes run 512,
        // 2048, 8192, 32768, 131072, and the last is returned as it stands. The min() keeps the
        // view inside the buffer.
        if (length + 1 < buffer.size() || buffer.size() >= 65536)
            return Narrow(std::wstring_view(buffer.data(), std::min(length, buffer.size() - 1)));
        buffer.resize(buffer.size() * 4);
    }
}

std::string ListView::Caption(int row) const {
    return ItemText(row, 0);
}
std::string ListView::SubItem(int row, int index) const {
    return ItemText(row, index + 1);
}

int ListView::ImageIndex(int row) const {
    LVITEMW item{};
    item.mask = LVIF_IMAGE;
    item.iItem = row;
    SendMessageW(hwnd_, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    // If the send fails, iImage keeps the 0 that item{} gave it.
    return item.iImage;
}

int ListView::StateIndex(int row) const {
    auto state = static_cast<UINT>(SendMessageW(hwnd_, LVM_GETITEMSTATE, row, LVIS_STATEIMAGEMASK));
    // The state-image bits are bits 12 to 15. Shifting by 12 gives the picture number, and
    // subtracting 1 undoes SetStateIndex's +1, so a row with no state picture gives -1.
    return static_cast<int>((state & LVIS_STATEIMAGEMASK) >> 12) - 1;
}

} // namespace winui
