// The DPI the windows of a form are laid out for. The form keeps the DPI it last learned on its top-level window
// (at its creation, then from WM_DPICHANGED, as the system need not report the new one at once), and every
// control of the form reads it from there.
#pragma once

#include "common/Dpi.h"

#include <windows.h>

namespace winui {

// Notes the DPI a top-level window is laid out for.
void SetFormDpi(HWND form, UINT dpi);

// Takes the note off again; a form does it as its window goes, since a window's properties must not outlive it.
void ForgetFormDpi(HWND form);

// The DPI of the form that holds `window`; the system's word for the window where no form noted one.
UINT DpiOf(HWND window);

// v pixels at 96 dpi, at the DPI of the form that holds `window`.
inline int Scaled(int v, HWND window) {
    return dpi::Scale(v, DpiOf(window));
}

} // namespace winui
