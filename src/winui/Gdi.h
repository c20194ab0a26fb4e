// RAII for GDI objects and device contexts (the kit in common/GdiObjects.h), and the drawing helpers the flat
// controls share.
#pragma once

#include "common/GdiObjects.h"

#include <windows.h>

#include <string>

namespace winui {

// The GDI objects' owners from the kit shared with the restorer.
template <typename Handle> using GdiObject = ::GdiObject<Handle>;
using Font = ::GdiFont;
using Brush = ::GdiBrush;
using Bitmap = ::GdiBitmap;
using Pen = ::GdiPen;

enum FontStyle : unsigned { kFontRegular = 0, kFontBold = 1, kFontItalic = 2, kFontUnderline = 4 };

// A font by face and size in points (8 points is 11 pixels high at 96 dpi), for a window drawn at `dpi`;
// 0 stands for the screen's DPI.
Font CreatePointFont(const std::string& face, int points, unsigned style = kFontRegular, UINT dpi = 0);

// A bitmap resource of the program's module, by name; nullptr when there is none.
HBITMAP LoadBitmapResource(const char* name, UINT flags = 0);

// The picture `name` drawn for `dpi`: the resource "<name>_<percent>" of the scale nearest to it, or `name`
// itself at 100 % and where no larger one was drawn.
HBITMAP LoadScaledBitmap(const char* name, UINT dpi, UINT flags = 0);

// Device contexts and selections, from the same kit.
using ::MemoryDC;
using ::PaintDC;
using ::SelectedObject;
using ::WindowDC;

// Draws what the parent shows behind `child` into dc (the child's client coordinates): its background and
// its own painting, so a control looks transparent over whatever the parent draws there.
void PaintParentBackground(HWND child, HDC dc);

// Fills rect with one colour.
void FillSolid(HDC dc, const RECT& rect, COLORREF colour);

// Magenta, the transparent colour of the pictures.
inline constexpr COLORREF kTransparentColour = RGB(255, 0, 255);

// Draws part of a bitmap leaving its magenta pixels out.
void DrawTransparent(HDC dc, int x, int y, HBITMAP bitmap, int srcX, int srcY, int width, int height);

// A copy of a picture in the greys of a disabled control, the palette's; magenta stays magenta.
Bitmap MakeDisabledBitmap(HBITMAP bitmap);

// The first `width` columns of a picture with every pixel but magenta in one colour: its shape.
Bitmap MakeSilhouette(HBITMAP bitmap, int width, COLORREF colour);

// A one-pixel edge round rect, raised (light at the top left) or sunk, in the palette's bevel colours; in the
// standard look and high contrast the system's own edge.
void DrawThinEdge(HDC dc, const RECT& rect, bool raised);

} // namespace winui
