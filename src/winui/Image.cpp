#include "winui/Image.h"

namespace winui {

Image::~Image() {
    if (bitmap_)
        DeleteObject(bitmap_);
}

bool Image::Create(HWND parent, int left, int top, int width, int height) {
    return CreateCustom("winui.Image", 0, WS_CHILD | WS_VISIBLE, "", left, top, width, height, parent);
}

bool Image::LoadBitmapResource(const char* name) {
    auto loaded = static_cast<HBITMAP>(LoadImageA(GetModuleHandleA(nullptr), name, IMAGE_BITMAP, 0, 0, 0));
    if (!loaded)
        return false;
    if (bitmap_)
        DeleteObject(bitmap_);
    bitmap_ = loaded;
    InvalidateRect(hwnd_, nullptr, TRUE);
    return true;
}

void Image::Paint(HDC dc) {
    RECT client;
    GetClientRect(hwnd_, &client);
    if (!bitmap_) {
        FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
        return;
    }
    BITMAP info{};
    GetObjectA(bitmap_, sizeof info, &info);
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(memory, bitmap_);
    SetStretchBltMode(dc, HALFTONE);
    SetBrushOrgEx(dc, 0, 0, nullptr);
    StretchBlt(dc, 0, 0, client.right, client.bottom, memory, 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
    SelectObject(memory, old);
    DeleteDC(memory);
}

LRESULT Image::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd_, &ps);
            Paint(dc);
            EndPaint(hwnd_, &ps);
            return 0;
        }
        case WM_PRINTCLIENT:
            Paint(reinterpret_cast<HDC>(wParam));
            return 0;
        default:
            return CustomWindow::HandleMessage(msg, wParam, lParam);
    }
}

} // namespace winui
