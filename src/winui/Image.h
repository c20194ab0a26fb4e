// A picture stretched to fill the control; the control owns the bitmap.
#pragma once

#include "winui/Window.h"

namespace winui {

class Image : public CustomWindow {
public:
    ~Image() override;
    bool Create(HWND parent, int left, int top, int width, int height);
    // Loads a bitmap resource of the program's own module; false when it is missing.
    bool LoadBitmapResource(const char* name);
    HBITMAP Bitmap() const { return bitmap_; }

protected:
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    HBITMAP bitmap_ = nullptr;
    void Paint(HDC dc);
};

} // namespace winui
