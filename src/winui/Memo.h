// A multi-line text box, here read-only with centred lines, for texts the user reads and scrolls.
#pragma once

#include "winui/Palette.h"
#include "winui/Window.h"

#include <string>
#include <vector>

namespace winui {

class Memo : public Window {
public:
    bool Create(HWND parent, int left, int top, int width, int height, bool verticalScrollBar);
    void SetLines(const std::vector<std::string>& lines);
    int LineCount() const;
    // The palette's roles of the background and the text.
    void SetColors(Colour background, Colour text);

    HBRUSH OnCtlColor(HDC dc) override;
    void OnPaletteChanged() override;

private:
    Colour background_ = Colour::Window;
    Colour text_ = Colour::WindowText;
};

} // namespace winui
