// A multi-line text box, here read-only with centred lines, for texts the user reads and scrolls.
#pragma once

#include "winui/Window.h"

#include <string>
#include <vector>

namespace winui {

class Memo : public Window {
public:
    bool Create(HWND parent, int left, int top, int width, int height, bool verticalScrollBar);
    void SetLines(const std::vector<std::string>& lines);
    int LineCount() const;
    // COLOR_* system colour indexes of the background and the text.
    void SetColors(int background, int text);

    HBRUSH OnCtlColor(HDC dc) override;

private:
    int background_ = COLOR_WINDOW;
    int text_ = COLOR_WINDOWTEXT;
};

} // namespace winui
