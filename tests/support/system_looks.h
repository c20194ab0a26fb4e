// The system's looks for the tests that change them: the apps' dark mode, visual styles and the system colours,
// put back however a test ends, and the contrast between two colours by the exact formula.
#pragma once

#include <windows.h>

#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace test_looks {

inline constexpr wchar_t kPersonalize[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
inline constexpr wchar_t kThemeManager[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\ThemeManager";
inline constexpr int kSystemColours = COLOR_MENUBAR + 1;
inline constexpr int kRepaintMs = 1000; // a change of the looks shows within a second

inline double Channel(unsigned c) {
    const double x = c / 255.0;
    return x <= 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
}

inline double Luminance(COLORREF c) {
    return 0.2126 * Channel(GetRValue(c)) + 0.7152 * Channel(GetGValue(c)) + 0.0722 * Channel(GetBValue(c));
}

inline double Contrast(COLORREF a, COLORREF b) {
    const double la = Luminance(a) + 0.05, lb = Luminance(b) + 0.05;
    return la > lb ? la / lb : lb / la;
}

inline std::optional<DWORD> ReadDword(const wchar_t* key, const wchar_t* name) {
    DWORD value = 0, size = sizeof value;
    if (RegGetValueW(HKEY_CURRENT_USER, key, name, RRF_RT_REG_DWORD, nullptr, &value, &size) != ERROR_SUCCESS)
        return std::nullopt;
    return value;
}

inline std::optional<std::wstring> ReadString(const wchar_t* key, const wchar_t* name) {
    wchar_t value[64] = {};
    DWORD size = sizeof value;
    if (RegGetValueW(HKEY_CURRENT_USER, key, name, RRF_RT_REG_SZ, nullptr, value, &size) != ERROR_SUCCESS)
        return std::nullopt;
    return std::wstring(value);
}

inline void SetDword(const wchar_t* key, const wchar_t* name, DWORD value) {
    RegSetKeyValueW(HKEY_CURRENT_USER, key, name, REG_DWORD, &value, sizeof value);
}

inline void SetString(const wchar_t* key, const wchar_t* name, const std::wstring& value) {
    RegSetKeyValueW(HKEY_CURRENT_USER, key, name, REG_SZ, value.c_str(),
                    static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
}

inline void DeleteValue(const wchar_t* key, const wchar_t* name) {
    HKEY opened = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, key, 0, KEY_SET_VALUE, &opened) == ERROR_SUCCESS) {
        RegDeleteValueW(opened, name);
        RegCloseKey(opened);
    }
}

// Tells every window that the apps' mode changed, as Windows does when the user switches it.
inline void BroadcastModeChange() {
    DWORD_PTR result = 0;
    SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"ImmersiveColorSet"),
                        SMTO_ABORTIFHUNG, 5000, &result);
}

// The system colours of a high-contrast scheme on black, as Windows' "High Contrast Black" sets them.
inline const std::map<int, COLORREF> kHighContrastBlack = {
    {COLOR_BTNFACE, RGB(0, 0, 0)},
    {COLOR_BTNTEXT, RGB(255, 255, 255)},
    {COLOR_3DLIGHT, RGB(255, 255, 255)},
    {COLOR_BTNHIGHLIGHT, RGB(255, 255, 255)},
    {COLOR_BTNSHADOW, RGB(128, 128, 128)},
    {COLOR_3DDKSHADOW, RGB(255, 255, 255)},
    {COLOR_WINDOW, RGB(0, 0, 0)},
    {COLOR_WINDOWTEXT, RGB(255, 255, 255)},
    {COLOR_HOTLIGHT, RGB(255, 255, 0)},
    {COLOR_GRAYTEXT, RGB(63, 242, 63)},
    {COLOR_HIGHLIGHT, RGB(26, 235, 255)},
    {COLOR_HIGHLIGHTTEXT, RGB(0, 0, 0)},
    {COLOR_INFOBK, RGB(0, 0, 0)},
    {COLOR_INFOTEXT, RGB(255, 255, 255)},
    {COLOR_MENU, RGB(0, 0, 0)},
    {COLOR_MENUTEXT, RGB(255, 255, 255)},
    {COLOR_INACTIVECAPTION, RGB(0, 0, 0)},
    {COLOR_ACTIVECAPTION, RGB(0, 0, 128)},
    {COLOR_CAPTIONTEXT, RGB(255, 255, 255)},
    {COLOR_WINDOWFRAME, RGB(255, 255, 255)},
};

// The system's looks as the test found them, put back however it ends.
class SystemLooks {
public:
    SystemLooks()
        : appsLight_(ReadDword(kPersonalize, L"AppsUseLightTheme")),
          themeActive_(ReadString(kThemeManager, L"ThemeActive")) {
        for (int i = 0; i < kSystemColours; ++i)
            colours_[static_cast<size_t>(i)] = GetSysColor(i);
    }
    ~SystemLooks() {
        std::array<int, kSystemColours> indexes;
        for (int i = 0; i < kSystemColours; ++i)
            indexes[static_cast<size_t>(i)] = i;
        SetSysColors(kSystemColours, indexes.data(), colours_.data());
        TellColoursChanged();
        if (appsLight_)
            SetDword(kPersonalize, L"AppsUseLightTheme", *appsLight_);
        else
            DeleteValue(kPersonalize, L"AppsUseLightTheme");
        if (themeActive_)
            SetString(kThemeManager, L"ThemeActive", *themeActive_);
        else
            DeleteValue(kThemeManager, L"ThemeActive");
        BroadcastModeChange();
    }
    SystemLooks(const SystemLooks&) = delete;
    SystemLooks& operator=(const SystemLooks&) = delete;

    // The standard look's colours, as they were before the test.
    COLORREF Standard(int index) const { return colours_[static_cast<size_t>(index)]; }

    void SetAppsDark(bool dark) {
        SetDword(kPersonalize, L"AppsUseLightTheme", dark ? 0 : 1);
        BroadcastModeChange();
    }
    // Visual styles off, read by a program when it starts.
    void SetVisualStylesOff() { SetString(kThemeManager, L"ThemeActive", L"0"); }
    void SetHighContrastScheme() {
        std::vector<int> indexes;
        std::vector<COLORREF> values;
        for (const auto& [index, value] : kHighContrastBlack) {
            indexes.push_back(index);
            values.push_back(value);
        }
        SetSysColors(static_cast<int>(indexes.size()), indexes.data(), values.data());
        TellColoursChanged();
    }
    // Windows' SetSysColors tells every window; wine's leaves it to the caller.
    static void TellColoursChanged() {
        DWORD_PTR result = 0;
        SendMessageTimeoutW(HWND_BROADCAST, WM_SYSCOLORCHANGE, 0, 0, SMTO_ABORTIFHUNG, 5000, &result);
    }

private:
    std::optional<DWORD> appsLight_;
    std::optional<std::wstring> themeActive_;
    std::array<COLORREF, kSystemColours> colours_{};
};

} // namespace test_looks
