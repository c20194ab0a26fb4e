/*
 * Base for child windows that hold controls. CreateContainer adds the child, sibling-clipping and
 * control-parent styles. Paint fills the client area with the palette brush of the chosen role.
 * HandleMessage gives static and button children that same background, keeps the font it is given,
 * and passes mouse moves and context menus to optional callbacks. Everything else goes to
 * PaintedControl.
 */
#include "winui/Container.h"

#include <windowsx.h>

namespace winui {

bool Container::CreateContainer(const char* className, DWORD style, DWORD exStyle, HWND parent, int left, int top,
                                int width, int height) {
    // WS_EX_CONTROLPARENT lets dialog keyboard navigation step into this window's children.
    return CreateCustom(className, exStyle | WS_EX_CONTROLPARENT, style | WS_CHILD | WS_CLIPSIBLINGS, "", left, top,
                        width, height, parent);
}

void Container::SetColor(Colour role) {
    color_ = role;
    // Before creation the role is only stored; Paint picks it up later.
    if (hwnd_)
        InvalidateRect(hwnd_, nullptr, TRUE);
}

void Container::Paint(HDC dc) {
    RECT client;
    GetClientRect(hwnd_, &client);
    FillRect(dc, &client, Brush());
}

LRESULT Container::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN: {
            // Children that did not choose their own colours sit on this window's background.
            auto dc = reinterpret_cast<HDC>(wParam);
            SetBkColor(dc, PaletteColour(color_));
            SetTextColor(dc, PaletteColour(Colour::Text));
            return reinterpret_cast<LRESULT>(Brush());
        }
        case WM_SETFONT:
            // Only the handle is kept, with no ownership. A non-zero lParam asks for an immediate
            // redraw, as WM_SETFONT defines.
            font_ = reinterpret_cast<HFONT>(wParam);
            if (lParam)
                InvalidateRect(hwnd_, nullptr, TRUE);
            return 0;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(font_);
        case WM_MOUSEMOVE:
            if (OnMouseMove)
                OnMouseMove(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
            return 0;
        case WM_CONTEXTMENU:
            if (OnContextMenu) {
                OnContextMenu(reinterpret_cast<HWND>(wParam), GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
                return 0;
            }
            // With no handler set, the message goes on to the base handler instead of being
            // swallowed.
            break;
        default:
            break;
    }
    return PaintedControl::HandleMessage(msg, wParam, lParam);
}

} // namespace winui
