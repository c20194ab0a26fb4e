// The common control's status bar along the bottom edge of a window, divided into panels.
#pragma once

#include "winui/Window.h"

#include <string>
#include <vector>

namespace winui {

class StatusBar : public Window {
public:
    enum class Align { Left, Center, Right };
    struct PanelSpec {
        int width;
        Align align;
    };

    bool Create(HWND parent, int left, int top, int width, int height);
    void SetPanels(const std::vector<PanelSpec>& panels);
    int PanelCount() const { return static_cast<int>(panels_.size()); }
    void SetPanelText(int panel, const std::string& text);
    std::string PanelText(int panel) const;
    // The width of text in the bar's font, with the room a panel's borders and margins take.
    int PanelWidthFor(const std::string& text) const;

private:
    std::vector<PanelSpec> panels_;
};

} // namespace winui
