// Holds one hidden window open for the whole test session. wine closes its virtual desktop about a second after
// the last window of any program has gone, and a program started in that second cannot make its window; with
// this window always there, the desktop stays up between the tests' programs.
#include <windows.h>

int main() {
    HWND window = CreateWindowExW(WS_EX_TOOLWINDOW, L"STATIC", L"desktop keeper", WS_POPUP, 0, 0, 0, 0, nullptr,
                                  nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!window)
        return 1;
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0)
        DispatchMessageW(&msg);
    return 0;
}
