// A one-line edit box with a flat one-pixel frame. OnKeyPress sees each typed character first, as the UTF-16
// unit the system gives, and may discard it by setting it to 0 or replace it; OnChange runs when the text
// changes.
#pragma once

#include "winui/Window.h"

#include <functional>
#include <string>

namespace winui {

class FlatEdit : public Window {
public:
    bool Create(HWND parent, int left, int top, int width, int height, bool readOnly);

    // Replaces the text; setting the text it already holds is no change (OnChange does not run).
    void SetText(const std::string& text);

    std::function<void()> OnChange;
    std::function<void(wchar_t& key)> OnKeyPress;

    bool OnCommand(WORD code) override;
    HBRUSH OnCtlColor(HDC dc) override;

    // Shared with the combo box's edit: runs the key filter and draws the flat frame.
    static LRESULT CALLBACK KeyFilterProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                          DWORD_PTR data);
    static void PaintFlatFrame(HWND hwnd);
};

} // namespace winui
