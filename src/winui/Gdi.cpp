/*
 * Builds fonts, loads pictures from the program's own resources and holds the drawing helpers the
 * controls share. LoadScaledBitmap tries a copy drawn for the DPI's scale before the plain
 * picture, and a JPEG resource is taken before a bitmap of the same name. The recolouring helpers
 * read a picture as 32-bit top-down pixels, change every pixel but magenta, and write a new
 * bitmap, so DrawTransparent's magenta key still works on the copies.
 */
#include "winui/Gdi.h"

#include "common/Dpi.h"
#include "winui/Palette.h"
#include "winui/Picture.h"
#include "winui/Utf8.h"

#include <vector>

namespace winui {

// A zero dpi means dpi::System(); each style bit sets its own weight, italic or underline field.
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
    // lstrcpynW copies at most LF_FACESIZE - 1 characters and a null, so a longer face name is
    // cut.
    lstrcpynW(lf.lfFaceName, Widen(face).c_str(), LF_FACESIZE);
    return Font(CreateFontIndirectW(&lf));
}

HBITMAP LoadBitmapResource(const char* name, UINT flags) {
    HMODULE module = GetModuleHandleW(nullptr);
    const std::wstring wide = Widen(name);
    // A picture stored compressed, as a resource of type JPEG, is decoded into a DIB section.
    if (HRSRC found = FindResourceW(module, wide.c_str(), L"JPEG")) {
        HGLOBAL loaded = LoadResource(module, found);
        const void* data = loaded ? LockResource(loaded) : nullptr;
        // Once a JPEG resource is found, a failure to load or decode it returns nullptr without
        // trying the bitmap of that name.
        return data ? DecodePicture(data, SizeofResource(module, found)) : nullptr;
    }
    return static_cast<HBITMAP>(LoadImageW(module, wide.c_str(), IMAGE_BITMAP, 0, 0, flags));
}

HBITMAP LoadScaledBitmap(const char* name, UINT dpi, UINT flags) {
    const int percent = dpi::PictureScale(dpi);
    if (percent != 100) {
        // Name "logo" at a picture scale of 150 looks for "logo_150" first, then for "logo".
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
    // A child at (10, 20) in its parent gets origin (10, 20); moving the window origin by it puts
    // the parent's pixel (10, 20) at the child's (0, 0).
    MapWindowPoints(child, parent, &origin, 1);
    POINT previous;
    OffsetWindowOrgEx(dc, origin.x, origin.y, &previous);
    SendMessageW(parent, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    SendMessageW(parent, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
    // The caller's origin comes back, so its own drawing after this lands in the child's
    // coordinates.
    SetWindowOrgEx(dc, previous.x, previous.y, nullptr);
}

void FillSolid(HDC dc, const RECT& rect, COLORREF colour) {
    COLORREF previous = SetBkColor(dc, colour);
    // ETO_OPAQUE with no text fills the rectangle in the background colour without a brush.
    ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
    SetBkColor(dc, previous);
}

void DrawTransparent(HDC dc, int x, int y, HBITMAP bitmap, int srcX, int srcY, int width, int height) {
    MemoryDC source(dc);
    SelectedObject selected(source.get(), bitmap);
    GdiTransparentBlt(dc, x, y, width, height, source.get(), srcX, srcY, width, height, kTransparentColour);
}

namespace {

// Every pixel of a picture, 32 bits each, rows from the top; the header describes them.
bool ReadPixels(HBITMAP bitmap, BITMAPINFO& header, std::vector<RGBQUAD>& pixels) {
    BITMAP info{};
    if (!bitmap || !GetObjectW(bitmap, sizeof info, &info))
        return false;
    header = BITMAPINFO{};
    header.bmiHeader.biSize = sizeof header.bmiHeader;
    header.bmiHeader.biWidth = info.bmWidth;
    // A negative height asks for rows from the top, so pixels[y * width + x] is the pixel at (x,
    // y).
    header.bmiHeader.biHeight = -info.bmHeight;
    header.bmiHeader.biPlanes = 1;
    header.bmiHeader.biBitCount = 32;
    header.bmiHeader.biCompression = BI_RGB;
    pixels.assign(static_cast<size_t>(info.bmWidth) * static_cast<size_t>(info.bmHeight), RGBQUAD{});
    WindowDC screen(nullptr);
    return GetDIBits(screen.get(), bitmap, 0, info.bmHeight, pixels.data(), &header, DIB_RGB_COLORS) != 0;
}

Bitmap WritePixels(const BITMAPINFO& header, const std::vector<RGBQUAD>& pixels) {
    WindowDC screen(nullptr);
    const int width = header.bmiHeader.biWidth, height = -header.bmiHeader.biHeight;
    Bitmap copy(CreateCompatibleBitmap(screen.get(), width, height));
    if (copy)
        SetDIBits(screen.get(), copy.get(), 0, static_cast<UINT>(height), pixels.data(), &header, DIB_RGB_COLORS);
    return copy;
}

bool IsMagenta(const RGBQUAD& p) {
    return p.rgbRed == 255 && p.rgbGreen == 0 && p.rgbBlue == 255;
}

void Paint(RGBQUAD& p, COLORREF colour) {
    p.rgbRed = GetRValue(colour);
    p.rgbGreen = GetGValue(colour);
    p.rgbBlue = GetBValue(colour);
}

} // namespace

Bitmap MakeDisabledBitmap(HBITMAP bitmap) {
    BITMAPINFO header;
    std::vector<RGBQUAD> pixels;
    if (!ReadPixels(bitmap, header, pixels))
        return Bitmap();
    const COLORREF shadow = PaletteColour(Colour::OffGlyphDark);
    const COLORREF light = PaletteColour(Colour::OffGlyphLight);
    for (RGBQUAD& p : pixels) {
        if (IsMagenta(p))
            continue;
        // Dark pixels take the shadow colour, light ones a light grey: the outline of the picture stays.
        int luminance = (p.rgbRed * 30 + p.rgbGreen * 59 + p.rgbBlue * 11) / 100;
        Paint(p, luminance < 160 ? shadow : light);
    }
    return WritePixels(header, pixels);
}

Bitmap MakeSilhouette(HBITMAP bitmap, int width, COLORREF colour) {
    BITMAPINFO header;
    std::vector<RGBQUAD> pixels;
    if (!ReadPixels(bitmap, header, pixels))
        return Bitmap();
    const int stride = header.bmiHeader.biWidth;
    for (size_t i = 0; i < pixels.size(); ++i) {
        RGBQUAD& p = pixels[i];
        // i % stride is the column: a picture 48 wide with width 16 turns columns 16 to 47
        // magenta, so they drop out when drawn transparent.
        if (static_cast<int>(i % static_cast<size_t>(stride)) >= width)
            Paint(p, kTransparentColour);
        else if (!IsMagenta(p))
            Paint(p, colour);
    }
    return WritePixels(header, pixels);
}

void DrawThinEdge(HDC dc, const RECT& rect, bool raised) {
    if (!Palette::Current().Dark()) {
        RECT edge = rect;
        DrawEdge(dc, &edge, raised ? BDR_RAISEDINNER : BDR_SUNKENOUTER, BF_RECT);
        return;
    }
    const COLORREF light = PaletteColour(Colour::Light), shadow = PaletteColour(Colour::Shadow);
    const COLORREF first = raised ? light : shadow, second = raised ? shadow : light;
    FillSolid(dc, RECT{rect.left, rect.top, rect.right, rect.top + 1}, first);
    FillSolid(dc, RECT{rect.left, rect.top, rect.left + 1, rect.bottom}, first);
    // Bottom and right are drawn last across the full rectangle, so the bottom-left and top-right
    // corner pixels take the second colour.
    FillSolid(dc, RECT{rect.left, rect.bottom - 1, rect.right, rect.bottom}, second);
    FillSolid(dc, RECT{rect.right - 1, rect.top, rect.right, rect.bottom}, second);
}

} // namespace winui
