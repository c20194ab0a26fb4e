// A picture stretched to fill the control; the control owns the bitmap.
#pragma once

#include "winui/Gdi.h"
#include "winui/PaintedControl.h"

#include <string>

namespace winui {

class Image : public PaintedControl {
public:
    bool Create(HWND parent, int left, int top, int width, int height);
    // Loads a bitmap resource of the program's own module, drawn at the scale nearest to the form's DPI and
    // loaded again when that changes; false when it is missing.
    bool LoadBitmapResource(const char* name);
    HBITMAP Picture() const { return picture_.get(); }

protected:
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    void Paint(HDC dc) override;

    Bitmap picture_;
    std::string resource_;
};

} // namespace winui
