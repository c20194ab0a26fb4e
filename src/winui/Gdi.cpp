#include "winui/Gdi.h"

#include "common/Dpi.h"
#include "winui/Utf8.h"

#include <vector>

namespace winui {

Font CreatePointFont(const std::string& face, int points, unsigned style, UINT dpi) {
    LOGFONTW lf{};
    lf.lfHeight = dpi::FontHeight(points, dpi ? dpi : dpi::System());
    lf.lfWeight = (style & kFontBold) ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = (style & kFontItalic) ? TRUE : FALSE;
    lf.lfUnderline = (style & kFontUnderline) ? TRUE : FALSE;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
    lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    lf.lfQuality = DEFAULT_QUALITY;
    lf.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
    lstrcpynW(lf.lfFaceName, Widen(face).c_str(), LF_FACESIZE);
    return Font(CreateFontIndirectW(&lf));
}

HBITMAP LoadBitmapResource(const char* name, UINT flags) {
    return static_cast<HBITMAP>(LoadImageW(GetModuleHandleW(nullptr), Widen(name).c_str(), IMAGE_BITMAP, 0, 0, flags));
}

HBITMAP LoadScaledBitmap(const char* name, UINT dpi, UINT flags) {
    const int percent = dpi::PictureScale(dpi);
    if (percent != 100) {
        const std::string scaled = std::string(name) + "_" + std::to_string(percent);
        if (HBITMAP bitmap = LoadBitmapResource(scaled.c_str(), flags))
            return bitmap;
    }
    return LoadBitmapResource(name, flags);
}

void PaintParentBackground(HWND child, HDC dc) {
    HWND parent = GetParent(child);
    if (!parent)
        return;
    POINT origin{0, 0};
    MapWindowPoints(child, parent, &origin, 1);
    POINT previous;
    OffsetWindowOrgEx(dc, origin.x, origin.y, &previous);
    SendMessageW(parent, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    SendMessageW(parent, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
    SetWindowOrgEx(dc, previous.x, previous.y, nullptr);
}

void FillSolid(HDC dc, const RECT& rect, COLORREF colour) {
    COLORREF previous = SetBkColor(dc, colour);
    ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
    SetBkColor(dc, previous);
}

void DrawTransparent(HDC dc, int x, int y, HBITMAP bitmap, int srcX, int srcY, int width, int height) {
    MemoryDC source(dc);
    SelectedObject selected(source.get(), bitmap);
    TransparentBlt(dc, x, y, width, height, source.get(), srcX, srcY, width, height, kTransparentColour);
}

Bitmap MakeDisabledBitmap(HBITMAP bitmap) {
    BITMAP info{};
    if (!bitmap || !GetObjectW(bitmap, sizeof info, &info))
        return Bitmap();
    BITMAPINFO header{};
    header.bmiHeader.biSize = sizeof header.bmiHeader;
    header.bmiHeader.biWidth = info.bmWidth;
    header.bmiHeader.biHeight = -info.bmHeight;
    header.bmiHeader.biPlanes = 1;
    header.bmiHeader.biBitCount = 32;
    header.bmiHeader.biCompression = BI_RGB;
    std::vector<RGBQUAD> pixels(static_cast<size_t>(info.bmWidth) * static_cast<size_t>(info.bmHeight));
    WindowDC screen(nullptr);
    if (!GetDIBits(screen.get(), bitmap, 0, info.bmHeight, pixels.data(), &header, DIB_RGB_COLORS))
        return Bitmap();
    COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    COLORREF light = GetSysColor(COLOR_3DLIGHT);
    for (RGBQUAD& p : pixels) {
        if (p.rgbRed == 255 && p.rgbGreen == 0 && p.rgbBlue == 255)
            continue;
        // Dark pixels take the shadow colour, light ones a light grey: the outline of the picture stays.
        int luminance = (p.rgbRed * 30 + p.rgbGreen * 59 + p.rgbBlue * 11) / 100;
        COLORREF grey = luminance < 160 ? shadow : light;
        p.rgbRed = GetRValue(grey);
        p.rgbGreen = GetGValue(grey);
        p.rgbBlue = GetBValue(grey);
    }
    Bitmap copy(CreateCompatibleBitmap(screen.get(), info.bmWidth, info.bmHeight));
    if (copy)
        SetDIBits(screen.get(), copy.get(), 0, info.bmHeight, pixels.data(), &header, DIB_RGB_COLORS);
    return copy;
}

} // namespace winui
