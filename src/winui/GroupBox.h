// A group box: an etched frame with a caption in its top edge, holding the controls inside it.
#pragma once

#include "winui/Container.h"

#include <string>

namespace winui {

class GroupBox : public Container {
public:
    bool Create(HWND parent, int left, int top, int width, int height, const std::string& caption);

protected:
    void Paint(HDC dc) override;
};

} // namespace winui
