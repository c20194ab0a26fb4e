#include "common/ColourMode.h"

#include "common/SystemLibrary.h"

namespace colour {

namespace {

// Channel value 0..255 to its linear light in ten-thousandths.
int Linear(unsigned channel) {
    // 0.7x² + 0.3x³ with x = c / 255: (7·255·c² + 3·c³) / (10·255³), scaled by 10000.
    const unsigned square = channel * channel;
    return static_cast<int>((7u * 255u * square + 3u * square * channel) / 16581u);
}

// An export of a system library loaded once and kept: nullptr where the library or the export is missing.
FARPROC SystemExport(HMODULE& module, bool& tried, const wchar_t* library, const char* name) {
    if (!tried) {
        tried = true;
        module = LoadSystemLibrary(library);
    }
    return module ? GetProcAddress(module, name) : nullptr;
}

HMODULE gDwm;
bool gDwmTried;
HMODULE gUxTheme;
bool gUxThemeTried;
HMODULE gAdvApi;
bool gAdvApiTried;

} // namespace

bool HighContrastOn() {
    HIGHCONTRASTW contrast = {};
    contrast.cbSize = sizeof contrast;
    return SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof contrast, &contrast, 0) &&
           (contrast.dwFlags & HCF_HIGHCONTRASTON) != 0;
}

ModeInputs ReadModeInputs() {
    ModeInputs inputs;
    inputs.highContrast = HighContrastOn();
    // The registry's functions are looked up when first needed: the restorer imports from nothing but the libraries
    // every Windows loads anyway.
    using GetValue = LSTATUS(WINAPI*)(HKEY, LPCWSTR, LPCWSTR, DWORD, LPDWORD, PVOID, LPDWORD);
    auto get = reinterpret_cast<GetValue>(
        reinterpret_cast<void*>(SystemExport(gAdvApi, gAdvApiTried, L"advapi32.dll", "RegGetValueW")));
    DWORD value = 1, size = sizeof value;
    if (get && get(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
                   L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &value, &size) == ERROR_SUCCESS)
        inputs.appsLight = value != 0;
    return inputs;
}

int Luminance(COLORREF colour) {
    return (2126 * Linear(GetRValue(colour)) + 7152 * Linear(GetGValue(colour)) + 722 * Linear(GetBValue(colour))) /
           10000;
}

bool ContrastAtLeast(COLORREF a, COLORREF b, int ratioTenths) {
    int lighter = Luminance(a) + 500, darker = Luminance(b) + 500;
    if (lighter < darker) {
        const int swap = lighter;
        lighter = darker;
        darker = swap;
    }
    return 10 * lighter >= ratioTenths * darker;
}

void SetDarkFrame(HWND window, bool dark) {
    using SetAttribute = HRESULT(WINAPI*)(HWND, DWORD, LPCVOID, DWORD);
    auto set = reinterpret_cast<SetAttribute>(
        reinterpret_cast<void*>(SystemExport(gDwm, gDwmTried, L"dwmapi.dll", "DwmSetWindowAttribute")));
    if (!set)
        return;
    // The attribute's number is 20 since Windows 10 20H1 and was 19 before it.
    const BOOL value = dark ? TRUE : FALSE;
    if (FAILED(set(window, 20, &value, sizeof value)))
        set(window, 19, &value, sizeof value);
}

void SetControlTheme(HWND control, const wchar_t* name) {
    using SetTheme = HRESULT(WINAPI*)(HWND, LPCWSTR, LPCWSTR);
    auto set = reinterpret_cast<SetTheme>(
        reinterpret_cast<void*>(SystemExport(gUxTheme, gUxThemeTried, L"uxtheme.dll", "SetWindowTheme")));
    if (!set || !control)
        return;
    // L"" for both names turns the theme off; nullptr for both gives the control its own again.
    set(control, name, name && !*name ? L"" : nullptr);
}

} // namespace colour
