/*
 * Draws a one-pixel bevel as a child window. Create stores the shape and style that Paint reads.
 * Paint first copies the parent's background, then draws shadow and light strips over it. Hit
 * testing is transparent, so clicks go to the window beneath.
 */
#include "winui/Bevel.h"

#include "winui/Gdi.h"
#include "winui/Palette.h"

namespace winui {

bool Bevel::Create(HWND parent, int left, int top, int width, int height, Shape shape, Style style) {
    shape_ = shape;
    style_ = style;
    return CreateCustom("winui.Bevel", 0, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, "", left, top, width, height,
                        parent);
}

void Bevel::Paint(HDC dc) {
    RECT client;
    GetClientRect(hwnd_, &client);
    PaintParentBackground(hwnd_, dc);
    const COLORREF shadow = PaletteColour(Colour::Shadow), highlight = PaletteColour(Colour::Light);
    // Lowered: the light falls from the top left, so the upper and left edges are in shadow.
    COLORREF first = style_ == Style::Lowered ? shadow : highlight;
    // Raised swaps the two colours, so its top and left edges catch the light.
    COLORREF second = style_ == Style::Lowered ? highlight : shadow;
    // The client rectangle starts at 0,0, so its right and bottom are the width and height.
    int w = client.right, h = client.bottom;
    switch (shape_) {
        case Shape::Box:
            // With w=10 and h=4: row 0 and column 0 take the first colour, then row 3 and column 9
            // take the second. The corners at 0,3 and 9,0 are drawn last, so they end up in the
            // second colour.
            FillSolid(dc, RECT{0, 0, w, 1}, first);
            FillSolid(dc, RECT{0, 0, 1, h}, first);
            FillSolid(dc, RECT{0, h - 1, w, h}, second);
            FillSolid(dc, RECT{w - 1, 0, w, h}, second);
            break;
        case Shape::TopLine:
            FillSolid(dc, RECT{0, 0, w, 1}, first);
            FillSolid(dc, RECT{0, 1, w, 2}, second);
            break;
        // This takes the last two rows, h-2 and h-1, as TopLine takes rows 0 and 1.
        case Shape::BottomLine:
            FillSolid(dc, RECT{0, h - 2, w, h - 1}, first);
            FillSolid(dc, RECT{0, h - 1, w, h}, second);
            break;
    }
}

LRESULT Bevel::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        // HTTRANSPARENT sends mouse input on to the window underneath.
        case WM_NCHITTEST:
            return HTTRANSPARENT;
        default:
            return PaintedControl::HandleMessage(msg, wParam, lParam);
    }
}

} // namespace winui
