// A window's DPI and the one rule that turns a measure given in pixels at 96 dpi into pixels at that DPI.
// Header only, with no runtime of any kind, so the restorer scales by the same rule as the splitter's windows.
// The per-window functions came with Windows 10 1607; they are looked up at run time, and where they are
// missing the system's DPI stands in, as system awareness does.
#pragma once

#include <windows.h>

// The messages of a DPI change, named here as the headers name them only for newer systems.
#ifndef WM_DPICHANGED
#define WM_DPICHANGED 0x02E0
#endif
#ifndef WM_DPICHANGED_AFTERPARENT
#define WM_DPICHANGED_AFTERPARENT 0x02E3
#endif

namespace dpi {

inline constexpr UINT kBase = 96;

// v pixels at 96 dpi, in pixels at `dpi`, rounded to the nearest.
inline int Scale(int v, UINT dpi) {
    return MulDiv(v, static_cast<int>(dpi), static_cast<int>(kBase));
}

// A point size's font height (negative: the character height) at `dpi`.
inline int FontHeight(int points, UINT dpi) {
    return -MulDiv(points, static_cast<int>(dpi), 72);
}

// A rectangle given at 96 dpi by its left, top, width and height, at `dpi`. Its edges are scaled rather than
// its size, so controls that touch at 96 dpi still touch and none that stand apart comes to overlap.
inline RECT ScaleBounds(int left, int top, int width, int height, UINT dpi) {
    return RECT{Scale(left, dpi), Scale(top, dpi), Scale(left + width, dpi), Scale(top + height, dpi)};
}

template <typename Function> Function User32Function(const char* name) {
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    return user32 ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(user32, name))) : nullptr;
}

// The DPI of the whole system, as a program that is only system aware sees it.
inline UINT System() {
    HDC screen = GetDC(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 0;
    if (screen)
        ReleaseDC(nullptr, screen);
    return dpi > 0 ? static_cast<UINT>(dpi) : kBase;
}

// The DPI `window` is drawn at: its monitor's where the system knows it per window, else the system's.
inline UINT ForWindow(HWND window) {
    using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
    if (auto get = User32Function<GetDpiForWindowFn>("GetDpiForWindow"))
        if (const UINT dpi = get(window))
            return dpi;
    return System();
}

// AdjustWindowRectEx at `dpi`: the caption and frame grow with the DPI where the system can say by how much.
inline BOOL AdjustWindowRect(RECT* rect, DWORD style, BOOL menu, DWORD exStyle, UINT dpi) {
    using AdjustFn = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
    if (auto adjust = User32Function<AdjustFn>("AdjustWindowRectExForDpi"))
        return adjust(rect, style, menu, exStyle, dpi);
    return AdjustWindowRectEx(rect, style, menu, exStyle);
}

// The system metric `index` at `dpi`.
inline int Metric(int index, UINT dpi) {
    using MetricFn = int(WINAPI*)(int, UINT);
    if (auto metric = User32Function<MetricFn>("GetSystemMetricsForDpi"))
        return metric(index, dpi);
    return GetSystemMetrics(index);
}

// The fonts of the window frame at `dpi` (the caption's among them).
inline BOOL NonClientMetrics(NONCLIENTMETRICSW* metrics, UINT dpi) {
    metrics->cbSize = sizeof *metrics;
    using InfoFn = BOOL(WINAPI*)(UINT, UINT, void*, UINT, UINT);
    if (auto info = User32Function<InfoFn>("SystemParametersInfoForDpi"))
        return info(SPI_GETNONCLIENTMETRICS, sizeof *metrics, metrics, 0, dpi);
    return SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof *metrics, metrics, 0);
}

// The pictures are drawn at these scales; a window takes the nearest to its DPI, the larger one on a tie,
// as shrinking a picture loses less than growing it.
inline constexpr int kPictureScales[] = {100, 125, 150, 200};

inline int PictureScale(UINT dpi) {
    const int percent = MulDiv(static_cast<int>(dpi), 100, static_cast<int>(kBase));
    int best = kPictureScales[0];
    for (int scale : kPictureScales) {
        const int distance = scale > percent ? scale - percent : percent - scale;
        const int bestDistance = best > percent ? best - percent : percent - best;
        if (distance <= bestDistance)
            best = scale;
    }
    return best;
}

} // namespace dpi
