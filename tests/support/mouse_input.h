// Real pointer input for tests: moves the pointer and presses the left button through SendInput, so the
// windows get exactly the messages a user's mouse produces.
#pragma once

#include <windows.h>

namespace test_input {

// Moves the pointer and makes sure it stays there: a late echo of an earlier move can put it back, so the
// move is made again until the position holds for a while.
inline void MovePointerTo(HWND hwnd, int x, int y) {
    POINT point{x, y};
    ClientToScreen(hwnd, &point);
    for (int attempt = 0; attempt < 20; ++attempt) {
        SetCursorPos(point.x, point.y);
        INPUT input{};
        input.type = INPUT_MOUSE;
        input.mi.dx = MulDiv(point.x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
        input.mi.dy = MulDiv(point.y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
        input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
        SendInput(1, &input, sizeof input);
        bool held = true;
        for (int i = 0; i < 12 && held; ++i) {
            Sleep(5);
            POINT now;
            held = GetCursorPos(&now) && now.x == point.x && now.y == point.y;
        }
        if (held)
            return;
    }
}

inline void PressLeft(bool down) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
    SendInput(1, &input, sizeof input);
}

// Press and release at a point of hwnd's client area.
inline void ClickAt(HWND hwnd, int x, int y) {
    MovePointerTo(hwnd, x, y);
    PressLeft(true);
    PressLeft(false);
}

// Click in the middle of a window.
inline void ClickCentre(HWND hwnd) {
    RECT rect;
    GetClientRect(hwnd, &rect);
    ClickAt(hwnd, rect.right / 2, rect.bottom / 2);
}

// The colour the screen shows at a point of hwnd's client area.
inline COLORREF PixelAt(HWND hwnd, int x, int y) {
    HDC dc = GetDC(hwnd);
    COLORREF colour = GetPixel(dc, x, y);
    ReleaseDC(hwnd, dc);
    return colour;
}

} // namespace test_input
