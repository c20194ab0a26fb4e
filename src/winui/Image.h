// A picture stretched to fill the control; the control owns the bitmap.
#pragma once

#include "winui/Gdi.h"
#include "winui/PaintedControl.h"

namespace winui {

class Image : public PaintedControl {
public:
    bool Create(HWND parent, int left, int top, int width, int height);
    // Loads a bitmap resource of the program's own module; false when it is missing.
    bool LoadBitmapResource(const char* name);
    HBITMAP Picture() const { return picture_.get(); }

private:
    void Paint(HDC dc) override;

    Bitmap picture_;
};

} // namespace winui
