#include "winui/PaintedControl.h"

#include "winui/Gdi.h"

namespace winui {

LRESULT PaintedControl::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_PAINT: {
            PaintDC dc(hwnd_);
            Paint(dc.get());
            return 0;
        }
        case WM_PRINTCLIENT:
            // A transparent child draws what lies behind it through this.
            Paint(reinterpret_cast<HDC>(wParam));
            return 0;
        case WM_ERASEBKGND:
            return 1;
        default:
            return CustomWindow::HandleMessage(msg, wParam, lParam);
    }
}

} // namespace winui
