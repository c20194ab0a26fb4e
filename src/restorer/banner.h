// The banner at the top of the restorer's window: four numbered parts and an arrow into the title "FRAGMO XL"
// over "RESTAURADOR", on a blue ramp. Drawn in code at the window's DPI, so it is sharp at every scale.
#pragma once

#include <windows.h>

// The banner's colours by role.
struct BannerColours {
    COLORREF rampFirst; // the background's top-left corner
    COLORREF rampLast;  // the background's 64th and last step, towards the bottom right
    COLORREF title;     // "FRAGMO XL"
    COLORREF accent;    // the arrow, "RESTAURADOR" and the rule under it
    COLORREF shadow;    // behind the parts and the title, and the parts' lines
    COLORREF part;      // the first and third parts
    COLORREF otherPart; // the second and fourth parts
};

inline constexpr BannerColours kStandardBannerColours = {
    RGB(10, 40, 120), RGB(73, 166, 246),  RGB(255, 255, 255), RGB(255, 214, 64),
    RGB(10, 20, 60),  RGB(240, 240, 240), RGB(190, 200, 220),
};

// Draws the banner over the whole of `rect` in `dc`: its 228 x 68 design at 96 dpi, every edge scaled to `dpi`
// by the window's one rule and landing on a whole pixel.
void DrawBanner(HDC dc, const RECT& rect, UINT dpi, const BannerColours& colours);
