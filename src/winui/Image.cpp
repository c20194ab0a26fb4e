/*
 * Shows one bitmap resource stretched over the control, loading the copy drawn nearest the
 * control's DPI and loading it again after a DPI change.
 */
#include "winui/Image.h"

#include "winui/Palette.h"
#include "winui/WindowDpi.h"

namespace winui {

bool Image::Create(HWND parent, int left, int top, int width, int height) {
    return CreateCustom("winui.Image", 0, WS_CHILD | WS_VISIBLE, "", left, top, width, height, parent);
}

bool Image::LoadBitmapResource(const char* name) {
    Bitmap loaded(LoadScaledBitmap(name, DpiOf(hwnd_)));
    if (!loaded)
        return false;
    picture_ = std::move(loaded);
    resource_ = name;
    InvalidateRect(hwnd_, nullptr, TRUE);
    return true;
}

LRESULT Image::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_DPICHANGED_AFTERPARENT && !resource_.empty()) {
        // A copy, so the name passed does not point into resource_, which the call assigns.
        LoadBitmapResource(std::string(resource_).c_str());
        return 0;
    }
    return PaintedControl::HandleMessage(msg, wParam, lParam);
}

void Image::Paint(HDC dc) {
    RECT client;
    GetClientRect(hwnd_, &client);
    // In high contrast no picture lies behind the texts: what is behind the picture shows instead.
    if (Palette::Current().HighContrast()) {
        PaintParentBackground(hwnd_, dc);
        return;
    }
    // Without a loaded picture the control shows the face colour.
    if (!picture_) {
        FillRect(dc, &client, Palette::Current().Brush(Colour::Face));
        return;
    }
    BITMAP info{};
    GetObjectW(picture_.get(), sizeof info, &info);
    MemoryDC memory(dc);
    SelectedObject selected(memory.get(), picture_.get());
    // HALFTONE smooths the stretch and needs the brush origin set after it.
    SetStretchBltMode(dc, HALFTONE);
    SetBrushOrgEx(dc, 0, 0, nullptr);
    StretchBlt(dc, 0, 0, client.right, client.bottom, memory.get(), 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
}

} // namespace winui
