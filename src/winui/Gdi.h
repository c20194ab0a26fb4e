// RAII for GDI objects and device contexts, and the drawing helpers the flat controls share.
#pragma once

#include <windows.h>

#include <string>
#include <utility>

namespace winui {

// Owns one GDI object (font, brush, bitmap, pen); deleted with DeleteObject.
template <typename Handle> class GdiObject {
public:
    GdiObject() = default;
    explicit GdiObject(Handle handle) : handle_(handle) {}
    GdiObject(const GdiObject&) = delete;
    GdiObject& operator=(const GdiObject&) = delete;
    GdiObject(GdiObject&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    GdiObject& operator=(GdiObject&& other) noexcept {
        if (this != &other)
            Reset(std::exchange(other.handle_, nullptr));
        return *this;
    }
    ~GdiObject() { Reset(); }

    Handle get() const { return handle_; }
    explicit operator bool() const { return handle_ != nullptr; }
    void Reset(Handle handle = nullptr) {
        if (handle_)
            DeleteObject(handle_);
        handle_ = handle;
    }

private:
    Handle handle_ = nullptr;
};

using Font = GdiObject<HFONT>;
using Brush = GdiObject<HBRUSH>;
using Bitmap = GdiObject<HBITMAP>;
using Pen = GdiObject<HPEN>;

enum FontStyle : unsigned { kFontRegular = 0, kFontBold = 1, kFontItalic = 2, kFontUnderline = 4 };

// A font by face and size in points (8 points is 11 pixels high on a 96-dpi screen).
Font CreatePointFont(const std::string& face, int points, unsigned style = kFontRegular);

// A bitmap resource of the program's module, by name; nullptr when there is none.
HBITMAP LoadBitmapResource(const char* name, UINT flags = 0);

// Selects an object into a DC and puts the previous one back on destruction.
class SelectedObject {
public:
    SelectedObject(HDC dc, HGDIOBJ object) : dc_(dc), previous_(object ? SelectObject(dc, object) : nullptr) {}
    SelectedObject(const SelectedObject&) = delete;
    SelectedObject& operator=(const SelectedObject&) = delete;
    ~SelectedObject() {
        if (previous_)
            SelectObject(dc_, previous_);
    }

private:
    HDC dc_;
    HGDIOBJ previous_;
};

// BeginPaint / EndPaint.
class PaintDC {
public:
    explicit PaintDC(HWND hwnd) : hwnd_(hwnd), dc_(BeginPaint(hwnd, &paint_)) {}
    PaintDC(const PaintDC&) = delete;
    PaintDC& operator=(const PaintDC&) = delete;
    ~PaintDC() { EndPaint(hwnd_, &paint_); }
    HDC get() const { return dc_; }

private:
    HWND hwnd_;
    PAINTSTRUCT paint_{};
    HDC dc_;
};

// GetDC (the client area) or GetWindowDC (the whole window, frame included) / ReleaseDC.
class WindowDC {
public:
    enum Area { kClient, kWholeWindow };
    explicit WindowDC(HWND hwnd, Area area = kClient)
        : hwnd_(hwnd), dc_(area == kWholeWindow ? GetWindowDC(hwnd) : GetDC(hwnd)) {}
    WindowDC(const WindowDC&) = delete;
    WindowDC& operator=(const WindowDC&) = delete;
    ~WindowDC() {
        if (dc_)
            ReleaseDC(hwnd_, dc_);
    }
    HDC get() const { return dc_; }

private:
    HWND hwnd_;
    HDC dc_;
};

// CreateCompatibleDC / DeleteDC.
class MemoryDC {
public:
    explicit MemoryDC(HDC like) : dc_(CreateCompatibleDC(like)) {}
    MemoryDC(const MemoryDC&) = delete;
    MemoryDC& operator=(const MemoryDC&) = delete;
    ~MemoryDC() {
        if (dc_)
            DeleteDC(dc_);
    }
    HDC get() const { return dc_; }

private:
    HDC dc_;
};

// Draws what the parent shows behind `child` into dc (the child's client coordinates): its background and
// its own painting, so a control looks transparent over whatever the parent draws there.
void PaintParentBackground(HWND child, HDC dc);

// Fills rect with one colour.
void FillSolid(HDC dc, const RECT& rect, COLORREF colour);

// Magenta, the transparent colour of the pictures.
inline constexpr COLORREF kTransparentColour = RGB(255, 0, 255);

// Draws part of a bitmap leaving its magenta pixels out.
void DrawTransparent(HDC dc, int x, int y, HBITMAP bitmap, int srcX, int srcY, int width, int height);

// A copy of a picture in the greys of a disabled control; magenta stays magenta.
Bitmap MakeDisabledBitmap(HBITMAP bitmap);

} // namespace winui
