/*
 * Creates the panel as a visible or hidden container that clips its children when it paints.
 */
#include "winui/Panel.h"

namespace winui {

bool Panel::Create(HWND parent, int left, int top, int width, int height, bool visible) {
    return CreateContainer("winui.Panel", WS_CLIPCHILDREN | (visible ? WS_VISIBLE : 0), 0, parent, left, top, width,
                           height);
}

} // namespace winui
