// The application's tool tips: flat, "MS Sans Serif" 8 points. Controls register their hint text here and it
// is shown while the pointer rests on the control. The tips of controls at one DPI share one tip window, with
// the font made for that DPI, so every form's hints are drawn at its own scale.
#pragma once

#include "winui/Gdi.h"

#include <windows.h>

#include <string>
#include <vector>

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
    // The tip window that shows control's hint; nullptr when it has none.
    HWND WindowOf(HWND control) const;
    // The form's DPI changed: its controls' hints move to the tip window of the new DPI.
    void FollowDpi(HWND form);

private:
    struct Tip {
        UINT dpi = 0;
        HWND window = nullptr;
        Font font;
    };
    struct Entry {
        HWND control = nullptr;
        std::wstring text;
        HWND tip = nullptr;
    };

    Hint() = default;
    // The tip window for the DPI, made when first needed; nullptr when it cannot be made.
    HWND TipFor(UINT dpi);
    void Add(Entry& entry);
    // Drops the hints of controls that no longer exist.
    void Purge();
    std::vector<Tip> tips_;
    std::vector<Entry> entries_;
};

} // namespace winui
