// An editable drop-down box (a text box with a list) with a flat frame. OnClick runs when an item is chosen
// from the list; OnKeyPress sees each character typed into the text part and may discard it (set it to 0).
#pragma once

#include "winui/Window.h"

#include <functional>
#include <string>
#include <vector>

namespace winui {

class FlatComboBox : public Window {
public:
    // height is that of the box; the list dropped from it reaches further down.
    bool Create(HWND parent, int left, int top, int width, int height);
    void SetBounds(int left, int top, int width, int height);

    void SetItems(const std::vector<std::string>& items);
    int ItemCount() const;
    // The selected item, or -1. Setting -1 removes the selection and empties the text.
    int ItemIndex() const;
    void SetItemIndex(int index);
    // The edit part, where typed characters go.
    HWND EditHandle() const;

    std::function<void()> OnClick;
    std::function<void(wchar_t& key)> OnKeyPress;

    bool OnCommand(WORD code) override;

private:
    static LRESULT CALLBACK FrameProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR id, DWORD_PTR data);
};

} // namespace winui
