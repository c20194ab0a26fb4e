#include "winui/Image.h"

namespace winui {

bool Image::Create(HWND parent, int left, int top, int width, int height) {
    return CreateCustom("winui.Image", 0, WS_CHILD | WS_VISIBLE, "", left, top, width, height, parent);
}

bool Image::LoadBitmapResource(const char* name) {
    Bitmap loaded(winui::LoadBitmapResource(name));
    if (!loaded)
        return false;
    picture_ = std::move(loaded);
    InvalidateRect(hwnd_, nullptr, TRUE);
    return true;
}

void Image::Paint(HDC dc) {
    RECT client;
    GetClientRect(hwnd_, &client);
    if (!picture_) {
        FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
        return;
    }
    BITMAP info{};
    GetObjectW(picture_.get(), sizeof info, &info);
    MemoryDC memory(dc);
    SelectedObject selected(memory.get(), picture_.get());
    SetStretchBltMode(dc, HALFTONE);
    SetBrushOrgEx(dc, 0, 0, nullptr);
    StretchBlt(dc, 0, 0, client.right, client.bottom, memory.get(), 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
}

} // namespace winui
