// Which of the three looks the system asks for (the standard colours, high contrast or the apps' dark mode), the
// contrast between two colours, and the system's dark frames and control themes, looked up at run time. Plain
// C++ with no runtime of any kind, so the restorer chooses its colours as the thin Win32 layer does.
#pragma once

#include <windows.h>

namespace colour {

enum class Mode { Standard, HighContrast, Dark };

// What decides the mode: the system's high-contrast flag and the apps' choice of light or dark.
struct ModeInputs {
    bool highContrast = false;
    bool appsLight = true;
};

// The inputs as the system has them now.
ModeInputs ReadModeInputs();

// The system's high-contrast flag as it is now (false where it cannot be read).
bool HighContrastOn();

// High contrast wins over dark: its colours are the user's own.
inline Mode ModeOf(const ModeInputs& inputs) {
    return inputs.highContrast ? Mode::HighContrast : inputs.appsLight ? Mode::Standard : Mode::Dark;
}

// A colour's relative luminance in ten-thousandths, from its sRGB channels (the curve taken as 0.7x² + 0.3x³,
// within a few ten-thousandths of the exact one).
int Luminance(COLORREF colour);

// Whether two colours, in either order, reach the contrast ratio ratioTenths / 10 (45: 4.5:1).
bool ContrastAtLeast(COLORREF a, COLORREF b, int ratioTenths);

// The message a top-level window gets when the looks may have changed: a new mode or new system colours.
inline bool IsLooksChange(UINT message, LPARAM lParam) {
    if (message == WM_SYSCOLORCHANGE || message == WM_THEMECHANGED)
        return true;
    if (message != WM_SETTINGCHANGE || !lParam)
        return false;
    const wchar_t* area = reinterpret_cast<const wchar_t*>(lParam);
    return lstrcmpW(area, L"ImmersiveColorSet") == 0 || lstrcmpW(area, L"WindowsThemeElement") == 0;
}

// The title bar and frame of a top-level window dark or light, where the system draws dark frames.
void SetDarkFrame(HWND window, bool dark);

// The system's theme for a control by its name (L"DarkMode_Explorer" …), or the control's own theme again with
// nullptr, or no theme at all with L"" (the classic drawing, which takes the colours it is given). Nothing
// happens where the system has no themes.
void SetControlTheme(HWND control, const wchar_t* name);

} // namespace colour
