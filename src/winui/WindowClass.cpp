/*
 * Registers a window class for the program's module unless one of that name is already known
 * there, so repeated calls still succeed.
 */
#include "winui/WindowClass.h"

#include "winui/Utf8.h"

#include <string>

namespace winui {

bool RegisterWindowClass(const char* className, WNDPROC procedure) {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    const std::wstring name = Widen(className);
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof existing;
    if (GetClassInfoExW(instance, name.c_str(), &existing))
        return true;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = procedure;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    // A system colour is given as a class brush by its index plus one.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = name.c_str();
    return RegisterClassExW(&wc) != 0;
}

} // namespace winui
