#include "restorer/banner.h"

#include "common/Dpi.h"

namespace {

// The ramp's steps: the background's colour at x, y of a w x h banner is step min(63, 40x/w + 24y/h).
constexpr int kRampSteps = 64;
constexpr int kRampAcross = 40;
constexpr int kRampDown = 24;

// A 5 x 7 dot alphabet with just the letters the banner shows; each row's dots are its low five bits, the
// leftmost dot the highest. Letters advance by six dots; a blank is an empty letter.
const char kLetters[] = "FRAGMOXLESTUD";
const unsigned char kGlyphs[][7] = {
    {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}, // F
    {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}, // R
    {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}, // A
    {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}, // G
    {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}, // M
    {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}, // O
    {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11}, // X
    {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}, // L
    {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}, // E
    {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}, // S
    {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}, // T
    {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}, // U
    {0x1E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1E}, // D
};

// A pixel of a 32-bit DIB: blue in the low byte.
DWORD Pixel(COLORREF colour) {
    return static_cast<DWORD>(GetRValue(colour)) << 16 | static_cast<DWORD>(GetGValue(colour)) << 8 |
           static_cast<DWORD>(GetBValue(colour));
}

int Channel(int first, int last, int step) {
    return first + (last - first) * step / (kRampSteps - 1);
}

DWORD RampStep(const BannerColours& colours, int step) {
    const COLORREF a = colours.rampFirst, b = colours.rampLast;
    return Pixel(RGB(Channel(GetRValue(a), GetRValue(b), step), Channel(GetGValue(a), GetGValue(b), step),
                     Channel(GetBValue(a), GetBValue(b), step)));
}

// The banner's pixels, top row first, drawn in the coordinates of its 96-dpi design.
class Canvas {
public:
    Canvas(DWORD* pixels, int width, int height, UINT dpi)
        : pixels_(pixels), width_(width), height_(height), dpi_(dpi) {}

    int At(int v) const { return dpi::Scale(v, dpi_); }

    // The design's box from x0, y0 up to x1, y1 (excluded).
    void Box(int x0, int y0, int x1, int y1, DWORD colour) { Fill(At(x0), At(y0), At(x1), At(y1), colour); }

    // Letters whose dots are whole squares of one size, `dots` design pixels wide, so they stay crisp.
    void Text(int x, int y, const char* text, int dots, DWORD colour) {
        const int dot = At(dots) > 0 ? At(dots) : 1;
        int left = At(x);
        const int top = At(y);
        for (; *text != 0; ++text, left += 6 * dot) {
            const unsigned char* glyph = Glyph(*text);
            if (glyph == nullptr)
                continue;
            for (int row = 0; row < 7; ++row)
                for (int col = 0; col < 5; ++col)
                    if (glyph[row] & (0x10 >> col))
                        Fill(left + col * dot, top + row * dot, left + (col + 1) * dot, top + (row + 1) * dot, colour);
        }
    }

    void Ramp(const BannerColours& colours) {
        DWORD steps[kRampSteps];
        for (int i = 0; i < kRampSteps; ++i)
            steps[i] = RampStep(colours, i);
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) {
                const int step = x * kRampAcross / width_ + y * kRampDown / height_;
                pixels_[y * width_ + x] = steps[step < kRampSteps ? step : kRampSteps - 1];
            }
    }

private:
    static const unsigned char* Glyph(char letter) {
        for (int i = 0; kLetters[i] != 0; ++i)
            if (kLetters[i] == letter)
                return kGlyphs[i];
        return nullptr;
    }

    // Pixels from left, top up to right, bottom (excluded), clipped to the banner.
    void Fill(int left, int top, int right, int bottom, DWORD colour) {
        for (int y = top < 0 ? 0 : top; y < bottom && y < height_; ++y)
            for (int x = left < 0 ? 0 : left; x < right && x < width_; ++x)
                pixels_[y * width_ + x] = colour;
    }

    DWORD* pixels_;
    int width_;
    int height_;
    UINT dpi_;
};

void Draw(Canvas& c, const BannerColours& colours) {
    const DWORD shadow = Pixel(colours.shadow);
    const DWORD accent = Pixel(colours.accent);
    c.Ramp(colours);
    // Four numbered parts coming together into one file.
    for (int i = 0; i < 4; ++i) {
        const int x = 10 + i * 12;
        c.Box(x + 2, 16, x + 11, 56, shadow);
        c.Box(x, 14, x + 9, 54, Pixel(i % 2 == 0 ? colours.part : colours.otherPart));
        c.Box(x + 2, 18, x + 7, 19, shadow);
        c.Box(x + 2, 22, x + 7, 23, shadow);
    }
    c.Box(62, 33, 72, 35, accent);
    for (int d = 0; d < 5; ++d)
        c.Box(72 + d, 29 + d, 73 + d, 39 - d, accent);
    c.Text(85, 13, "FRAGMO XL", 2, shadow);
    c.Text(84, 12, "FRAGMO XL", 2, Pixel(colours.title));
    c.Text(85, 38, "RESTAURADOR", 1, accent);
    c.Box(84, 50, 216, 51, accent);
}

} // namespace

void DrawBanner(HDC dc, const RECT& rect, UINT dpi, const BannerColours& colours) {
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    if (width <= 0 || height <= 0)
        return;
    const SIZE_T bytes = static_cast<SIZE_T>(width) * static_cast<SIZE_T>(height) * sizeof(DWORD);
    auto* pixels = static_cast<DWORD*>(HeapAlloc(GetProcessHeap(), 0, bytes));
    if (pixels == nullptr)
        return;
    Canvas canvas(pixels, width, height, dpi);
    Draw(canvas, colours);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    SetDIBitsToDevice(dc, rect.left, rect.top, static_cast<DWORD>(width), static_cast<DWORD>(height), 0, 0, 0,
                      static_cast<UINT>(height), pixels, &info, DIB_RGB_COLORS);
    HeapFree(GetProcessHeap(), 0, pixels);
}
