// A bevel: a lowered or raised box, or a line along the top or bottom edge. It lets the pointer through to
// whatever lies under it and shows the parent's background inside.
#pragma once

#include "winui/PaintedControl.h"

namespace winui {

class Bevel : public PaintedControl {
public:
    enum class Shape { Box, TopLine, BottomLine };
    enum class Style { Lowered, Raised };

    bool Create(HWND parent, int left, int top, int width, int height, Shape shape = Shape::Box,
                Style style = Style::Lowered);
    Shape GetShape() const { return shape_; }
    Style GetStyle() const { return style_; }

protected:
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    void Paint(HDC dc) override;
    Shape shape_ = Shape::Box;
    Style style_ = Style::Lowered;
};

} // namespace winui
