#include "restorer/layout.h"

#include "common/Dpi.h"

namespace {

// The design, at 96 dpi. The client area is what the 280 x 155 window left inside its caption and fixed frame.
constexpr POINT kOrigin = {150, 150};
constexpr SIZE kClient = {274, 130};
// The banner's 228 x 68 picture at 22, 5.
constexpr RECT kBanner = {22, 5, 22 + 228, 5 + 68};
constexpr int kFocusInset = 2;
// The smallest size of the "MS Sans Serif" face, which the captions get whatever smaller size is asked for:
// a bitmap face cannot shrink.
constexpr int kButtonFontPoints = 8;

RECT ScaleRect(const RECT& r, UINT dpi) {
    return RECT{dpi::Scale(r.left, dpi), dpi::Scale(r.top, dpi), dpi::Scale(r.right, dpi), dpi::Scale(r.bottom, dpi)};
}

// An inclusive range scales as the half-open one it stands for: [a, b] is [a, b + 1).
unsigned ScaleFirst(unsigned v, UINT dpi) {
    return static_cast<unsigned>(dpi::Scale(static_cast<int>(v), dpi));
}

unsigned ScaleLast(unsigned v, UINT dpi) {
    return static_cast<unsigned>(dpi::Scale(static_cast<int>(v) + 1, dpi) - 1);
}

} // namespace

WindowLayout LayoutAt(UINT dpi) {
    WindowLayout l{};
    l.dpi = dpi;
    l.origin = POINT{dpi::Scale(kOrigin.x, dpi), dpi::Scale(kOrigin.y, dpi)};
    l.client = SIZE{dpi::Scale(kClient.cx, dpi), dpi::Scale(kClient.cy, dpi)};
    l.banner = ScaleRect(kBanner, dpi);
    l.bannerZone = Zone{ScaleFirst(kStartBannerZone.left, dpi), ScaleFirst(kStartBannerZone.top, dpi),
                        ScaleLast(kStartBannerZone.right, dpi), ScaleLast(kStartBannerZone.bottom, dpi)};
    for (int i = 0; i < kButtonCount; ++i) {
        const ButtonRecord& r = kStartButtons[i];
        const RECT design = {static_cast<LONG>(r.left), static_cast<LONG>(r.top), static_cast<LONG>(r.right + 1),
                             static_cast<LONG>(r.bottom + 1)};
        l.buttons[i] = ScaleRect(design, dpi);
    }
    l.focusInset = dpi::Scale(kFocusInset, dpi);
    l.fontHeight = dpi::FontHeight(kButtonFontPoints, dpi);
    return l;
}

void PlaceButtonRecords(const WindowLayout& layout, ButtonRecord (&records)[kButtonCount]) {
    for (int i = 0; i < kButtonCount; ++i) {
        const RECT& r = layout.buttons[i];
        records[i].left = static_cast<unsigned>(r.left);
        records[i].top = static_cast<unsigned>(r.top);
        records[i].right = static_cast<unsigned>(r.right - 1);
        records[i].bottom = static_cast<unsigned>(r.bottom - 1);
    }
}
