// A flat tab strip: a row of tabs along the top edge, drawn flat, above an area that holds the pages. The
// owner shows the page of the active tab in OnTabChanged. The strip is a stop of the Tab order, before the page's
// controls; the arrow keys move between the tabs. Screen readers learn it as a list of page tabs.
#pragma once

#include "winui/Container.h"

#include <functional>
#include <string>
#include <vector>

namespace winui {

class TabControl : public Container {
public:
    bool Create(HWND parent, int left, int top, int width, int height);

    void SetTabs(const std::vector<std::string>& tabs);
    int TabCount() const { return static_cast<int>(tabs_.size()); }
    const std::string& TabCaption(int index) const { return tabs_[static_cast<size_t>(index)]; }
    int ActiveTab() const { return active_; }
    // Makes a tab active; OnTabChanged runs when that changes the active tab.
    void SetActiveTab(int index);
    // The tab under a client point, or -1.
    int TabAt(int x, int y) const;
    // The rectangle of a tab in client coordinates.
    RECT TabRect(int index) const;

    std::function<void()> OnTabChanged;

    // The strip's height at 96 dpi, and at the form's DPI.
    static constexpr int kStripHeight = 17;
    int StripHeight() const { return stripHeight_; }

protected:
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void Paint(HDC dc) override;

private:
    std::vector<std::string> tabs_;
    std::vector<int> widths_;
    int active_ = 0;
    int stripHeight_ = kStripHeight;
    void Measure();
};

} // namespace winui
