// Clicks for tests: real pointer input through SendInput, so the windows get exactly the messages a user's mouse
// produces, and the same messages handed straight to one control.
#pragma once

#include <windows.h>

#include <initializer_list>

namespace test_input {

// Real pointer input at a point of the window's client area: a move, or a press or release of the left button.
// Each event carries its own position, so a button event never lands where the pointer was before.
inline void SendPointer(HWND window, POINT at, DWORD buttonFlag) {
    POINT point = at;
    ClientToScreen(window, &point);
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = MulDiv(point.x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
    input.mi.dy = MulDiv(point.y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | buttonFlag;
    SendInput(1, &input, sizeof input);
}

// Moves the pointer and makes sure it stays there: a late echo of an earlier move can put it back, so the
// move is made again until the position holds for a while.
inline void MovePointerTo(HWND hwnd, int x, int y) {
    POINT point{x, y};
    ClientToScreen(hwnd, &point);
    for (int attempt = 0; attempt < 20; ++attempt) {
        SetCursorPos(point.x, point.y);
        SendPointer(hwnd, POINT{x, y}, 0);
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
// The press and the release carry the point too: on a slow machine a late echo of an earlier move can still
// arrive after the pointer settled, and a press without a position would land where that echo put it.
inline void ClickAt(HWND hwnd, int x, int y) {
    MovePointerTo(hwnd, x, y);
    SendPointer(hwnd, POINT{x, y}, MOUSEEVENTF_LEFTDOWN);
    SendPointer(hwnd, POINT{x, y}, MOUSEEVENTF_LEFTUP);
}

// Click in the middle of a window.
inline void ClickCentre(HWND hwnd) {
    RECT rect;
    GetClientRect(hwnd, &rect);
    ClickAt(hwnd, rect.right / 2, rect.bottom / 2);
}

// How MessageClick hands its messages over. Sent: handled before it returns. Posted: queued behind everything
// already posted to the UI thread, so no pointer left over from an earlier step can take the click elsewhere.
enum class Delivery { Sent, Posted };

// A left click in the middle of a control as the mouse's messages give it (a move, a press, a release), handed
// to the control itself; the real pointer stays where it is.
inline void MessageClick(HWND control, Delivery delivery = Delivery::Sent) {
    RECT rect;
    GetClientRect(control, &rect);
    const LPARAM centre = MAKELPARAM(rect.right / 2, rect.bottom / 2);
    struct Step {
        UINT message;
        WPARAM keys;
    };
    for (Step step : {Step{WM_MOUSEMOVE, 0}, Step{WM_LBUTTONDOWN, MK_LBUTTON}, Step{WM_LBUTTONUP, 0}}) {
        if (delivery == Delivery::Sent)
            SendMessageW(control, step.message, step.keys, centre);
        else
            PostMessageW(control, step.message, step.keys, centre);
    }
}

// The colour the screen shows at a point of hwnd's client area.
inline COLORREF PixelAt(HWND hwnd, int x, int y) {
    HDC dc = GetDC(hwnd);
    COLORREF colour = GetPixel(dc, x, y);
    ReleaseDC(hwnd, dc);
    return colour;
}

} // namespace test_input
