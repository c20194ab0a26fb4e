// Base of the controls that draw themselves whole: painting, printing into a parent's DC and no separate
// background erase (the paint covers every pixel, so erasing first would only flicker).
#pragma once

#include "winui/Window.h"

namespace winui {

class PaintedControl : public CustomWindow {
protected:
    virtual void Paint(HDC dc) = 0;
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
};

} // namespace winui
