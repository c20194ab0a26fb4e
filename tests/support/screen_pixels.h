// What the screen shows in a rectangle of a window's client area, pixel by pixel, for tests that compare a
// control's looks with what they expect of it.
#pragma once

#include <windows.h>

#include <vector>

namespace test_support {

using Pixels = std::vector<COLORREF>;

// The colours of what draw(dc, rect) paints on a bitmap of width x height in the screen's format, row by row from
// the top: a look as a control's drawing should make it, to hold against ScreenPixels.
template <typename Draw> Pixels DrawnPixels(int width, int height, Draw draw) {
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    RECT rect = {0, 0, width, height};
    draw(memory, rect);
    Pixels pixels;
    pixels.reserve(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels.push_back(GetPixel(memory, x, y));
    SelectObject(memory, previous);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return pixels;
}

// The colours of the area, row by row from the top, as GetPixel gives them.
inline Pixels ScreenPixels(HWND window, const RECT& area) {
    POINT origin = {area.left, area.top};
    ClientToScreen(window, &origin);
    return DrawnPixels(area.right - area.left, area.bottom - area.top, [&](HDC memory, RECT rect) {
        HDC screen = GetDC(nullptr);
        BitBlt(memory, 0, 0, rect.right, rect.bottom, screen, origin.x, origin.y, SRCCOPY);
        ReleaseDC(nullptr, screen);
    });
}

} // namespace test_support
