// A pop-up menu drawn by us in a flat style: a picture column on the left, the selected item in the highlight
// colour with a frame. Each item runs its OnClick when chosen.
#pragma once

#include "winui/Gdi.h"
#include "winui/ImageList.h"

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace winui {

class PopupMenu {
public:
    PopupMenu();
    ~PopupMenu();
    PopupMenu(const PopupMenu&) = delete;
    PopupMenu& operator=(const PopupMenu&) = delete;

    // Pictures of the items, by index; the list must outlive the menu.
    void SetImages(const ImageList* images) { images_ = images; }
    void AddItem(const std::string& caption, int imageIndex, std::function<void()> onClick);
    int ItemCount() const { return static_cast<int>(items_.size()); }

    // Shows the menu at a screen point (-1, -1: at the mouse) on behalf of owner; runs the chosen item's
    // OnClick after the menu has closed. Returns the chosen item's index, or -1.
    int Popup(HWND owner, int x, int y);

    static constexpr int kIconWidth = 24;

private:
    struct Item {
        std::string caption;
        int image;
        std::function<void()> onClick;
    };
    std::vector<Item> items_;
    HMENU menu_ = nullptr;
    Font font_;
    UINT dpi_ = 96; // of the owner of the showing, set in Popup
    const ImageList* images_ = nullptr;

    void Measure(MEASUREITEMSTRUCT& item) const;
    void Draw(const DRAWITEMSTRUCT& item) const;
    static LRESULT CALLBACK OwnerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR id, DWORD_PTR data);
};

} // namespace winui
