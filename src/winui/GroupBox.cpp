/*
 * Draws a group box as a container: the face is filled, a frame's top runs through the caption's
 * middle, and the caption sits over it on its own background, so the line is cut where the text
 * sits.
 */
#include "winui/GroupBox.h"

#include "winui/Gdi.h"
#include "winui/Palette.h"
#include "winui/Utf8.h"
#include "winui/WindowDpi.h"

namespace winui {

bool GroupBox::Create(HWND parent, int left, int top, int width, int height, const std::string& caption) {
    if (!CreateContainer("winui.GroupBox", WS_VISIBLE, 0, parent, left, top, width, height))
        return false;
    SetText(caption);
    return true;
}

void GroupBox::Paint(HDC dc) {
    RECT client;
    GetClientRect(hwnd_, &client);
    FillRect(dc, &client, Brush());
    SelectedObject font(dc, Font());
    TEXTMETRICW metrics;
    GetTextMetricsW(dc, &metrics);
    // The frame's top line runs through the middle of the caption.
    RECT frame = client;
    // With a font 13 pixels high the frame starts 6 pixels down.
    frame.top += metrics.tmHeight / 2;
    if (Palette::Current().Dark())
        FrameRect(dc, &frame, Palette::Current().Brush(Colour::Edge));
    else
        DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
    std::wstring caption = Widen(Text());
    if (!caption.empty()) {
        SIZE size;
        GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &size);
        const int inset = Scaled(8, hwnd_);
        RECT text{inset, 0, inset + size.cx, metrics.tmHeight};
        SetBkColor(dc, PaletteColour(Color()));
        SetTextColor(dc, PaletteColour(IsWindowEnabled(hwnd_) ? Colour::Text : Colour::GreyText));
        // ETO_OPAQUE fills the text's box in the box's colour, which hides the frame line under
        // the caption.
        ExtTextOutW(dc, text.left, text.top, ETO_OPAQUE, &text, caption.c_str(), static_cast<UINT>(caption.size()),
                    nullptr);
    }
}

} // namespace winui
