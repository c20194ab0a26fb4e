// The application's one tool-tip window: flat, "MS Sans Serif" 8 points. Controls register their hint text
// with it and it shows the text while the pointer rests on the control.
#pragma once

#include "winui/Gdi.h"

#include <windows.h>

#include <string>

namespace winui {

class Hint {
public:
    static Hint& Instance();
    Hint(const Hint&) = delete;
    Hint& operator=(const Hint&) = delete;

    // Registers (or replaces) the hint of a control; an empty text removes it.
    void Set(HWND control, const std::string& text);
    void Remove(HWND control);
    // Number of controls with a hint; controls destroyed meanwhile no longer count.
    int Count();
    HWND hwnd() const { return tip_; }
    // Draws the hints for windows at `dpi` from now on (a form moved to a screen of that DPI); 0, the screen's.
    void SetDpi(UINT dpi);
    // Takes the palette's colours and the theme of its mode again.
    void TakePalette();

private:
    Hint() = default;
    bool Create();
    // Drops the hints of controls that no longer exist.
    void Purge();
    HWND tip_ = nullptr;
    void ApplyFont();
    Font font_;
    UINT dpi_ = 0;
};

} // namespace winui
