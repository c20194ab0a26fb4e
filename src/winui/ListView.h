// The common control's list view in report view: columns, rows of texts, picture and state indexes.
// Row texts can be read from any thread; they are fetched from the UI thread's control by message.
#pragma once

#include "winui/Window.h"

#include <commctrl.h>

#include <functional>
#include <string>

namespace winui {

class ListView : public Window {
public:
    enum class Align { Left, Center, Right };

    // A report view in the Tab order that keeps its selection shown when it loses the focus, with flat scroll
    // bars; singleSelection lets one row at most be selected.
    bool Create(HWND parent, int left, int top, int width, int height, bool singleSelection = false);

    void AddColumn(const std::string& header, int width, Align align);
    void SetColumnWidth(int column, int width);
    int ColumnWidth(int column) const;
    // Appends a row with the given caption; returns its index, or -1.
    int AddRow(const std::string& caption);
    // Sub-item i is the text of column i + 1; setting one past the last appends it.
    void SetSubItem(int row, int index, const std::string& text);
    void SetCaption(int row, const std::string& caption);
    void SetImageIndex(int row, int index);
    void SetStateIndex(int row, int index);
    void DeleteRow(int row);
    void Clear();

    int RowCount() const;
    std::string Caption(int row) const;
    std::string SubItem(int row, int index) const;
    int ImageIndex(int row) const;
    int StateIndex(int row) const;

    // Events of the list (ListViewEvents.cpp). OnInsert: a row was appended, before its texts are set.
    // OnDeletion: a row is about to leave; count still includes it. OnKeyDown: a key went down in the list.
    std::function<void(int row)> OnInsert;
    std::function<void(int row, int count)> OnDeletion;
    std::function<void(WORD key)> OnKeyDown;
    // The selected row, or -1; selecting -1 clears the selection.
    int SelectedIndex() const;
    void SetSelectedIndex(int row);
    // Pictures of the rows; the list of pictures must outlive the control.
    void SetSmallImages(HIMAGELIST images);
    bool OnNotify(NMHDR* header, LRESULT& result) override;
    void OnPaletteChanged() override;

private:
    int clearing_ = 0; // rows still to go while the control empties itself
    std::string ItemText(int row, int column) const;
    void SetItemText(int row, int column, const std::string& text);
};

} // namespace winui
