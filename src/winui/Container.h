// Base of the windows of our own that hold other controls (panels, group boxes, the tab strip): paints its
// background in one colour of the palette, lends that colour to static children and reflects their notifications.
#pragma once

#include "winui/PaintedControl.h"
#include "winui/Palette.h"

#include <functional>

namespace winui {

class Container : public PaintedControl {
public:
    // The palette's role that the background takes.
    void SetColor(Colour role);
    Colour Color() const { return color_; }
    HBRUSH Brush() const { return Palette::Current().Brush(color_); }
    // The font set with WM_SETFONT, or the default GUI font.
    HFONT Font() const { return font_ ? font_ : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }

    std::function<void(int x, int y)> OnMouseMove;
    // Right click or the menu key over a child (or this window); point in screen coordinates, -1,-1 from keys.
    std::function<void(HWND child, int x, int y)> OnContextMenu;

protected:
    bool CreateContainer(const char* className, DWORD style, DWORD exStyle, HWND parent, int left, int top, int width,
                         int height);
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    // Paints the client area; the default fills it with the colour.
    void Paint(HDC dc) override;

private:
    Colour color_ = Colour::Face;
    HFONT font_ = nullptr; // not owned: the form's font
};

} // namespace winui
