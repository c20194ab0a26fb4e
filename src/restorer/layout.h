// The window's measures: given in pixels at 96 dpi, as the window was designed, and read at any other DPI through
// the one scaling rule, so the banner, the buttons, their hit areas, the font and the window grow together.
#pragma once

#include <windows.h>

#include "restorer/buttons.h"

// The window's whole layout at one DPI. Rectangles are in client coordinates, right and bottom excluded.
struct WindowLayout {
    UINT dpi;
    POINT origin; // the window's top-left corner on the screen, where it opens
    SIZE client;
    RECT banner; // the banner's picture; the control's sunken edge lies around it
    Zone bannerZone;
    RECT buttons[kButtonCount];
    int focusInset; // the focus rectangle's distance from a button's edge
    int fontHeight; // the button font's character height (negative, as CreateFont takes it)
};

WindowLayout LayoutAt(UINT dpi);

// The button records' rectangles for a layout, both ends included; their flags stay as they are.
void PlaceButtonRecords(const WindowLayout& layout, ButtonRecord (&records)[kButtonCount]);
